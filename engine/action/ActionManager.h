// Steps every running action once a frame, in the order they were started.
// Targets are not owned: a node removes its actions when it is cleaned up or
// destroyed, and is kept alive only while one of its actions is being stepped.
//
// Actions are also indexed by target, so that what a node does to its own
// actions (pause, resume, remove, look up) costs the node's actions only, not
// every action in the game; removed entries leave the frame list in batches.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class Node;

class ActionManager {
 public:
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
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool paused;
        bool dead = false;
    };
    using Entries = std::vector<Entry*>;

    // Stops the action; it is released (and the entry dropped) by collect().
    void kill(Entry& e);
    void unindex(Entry& e);
    // Outside update: releases the actions of killed entries, sweeps when many are dead.
    void collect(bool sweepAll);
    const Entries* entriesOf(const Node* target) const;

    std::vector<std::unique_ptr<Entry>> m_entries;        // start order, dead ones too
    std::unordered_map<const Node*, Entries> m_byTarget;  // live ones, start order
    std::vector<Entry*> m_killed;                         // still holding their action
    size_t m_dead = 0;
    bool m_updating = false;
};

}  // namespace eng
