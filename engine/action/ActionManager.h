// Steps every running action once a frame, in the order they were started.
// Targets are not owned: a node removes its actions when it is cleaned up or
// destroyed, and is kept alive only while one of its actions is being stepped.
//
// Actions are also indexed by target, so that what a node does to its own
// actions (pause, resume, remove, look up) costs the node's actions only, not
// every action in the game; removed entries leave the frame list in batches.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class Node;

class ActionManager {
 public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int actionCount(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Actions started while updating take their first step in the next frame.
    void update(float dt);

 private:
    // By value, in start order: the frame's loop walks one block. Entries are
    // named by their id (rising in start order) since their addresses move.
    struct Entry {
        Node* target;
        Action* action;  // retained until the entry is swept: stopping it again stays safe
        uint64_t id;
        bool paused;  // dead ones too (no one resumes them: they are out of the index), so the loop tests one flag
        bool dead = false;
    };
    using Ids = std::vector<uint64_t>;

    void fetchAhead(size_t i, size_t count) const;
    Entry* find(uint64_t id);
    const Entry* find(uint64_t id) const;
    // Stops the action; the entry and its action go in a later sweep.
    void kill(Entry& e);
    void unindex(const Entry& e);
    // Outside update, after a kill: sweeps the dead entries when asked or when many are dead.
    void collect(bool sweepAll);
    const Ids* idsOf(const Node* target) const;

    std::vector<Entry> m_entries;                     // start order, dead ones too
    std::unordered_map<const Node*, Ids> m_byTarget;  // live ones, start order
    bool m_killedSinceCollect = false;
    uint64_t m_nextId = 0;
    size_t m_dead = 0;
    bool m_updating = false;
};

}  // namespace eng
