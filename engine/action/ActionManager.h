// Steps every running action once a frame, in the order they were started.
// Targets are not owned: a node removes its actions when it is cleaned up or
// destroyed, and is kept alive only while one of its actions is being stepped.
#pragma once

#include <memory>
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
    void kill(Entry& e);
    void compact();

    std::vector<std::shared_ptr<Entry>> m_entries;
    bool m_updating = false;
};

}  // namespace eng
