// Delivers touches and keys from the backend to listeners, front-most node first.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/event/Listeners.h"

namespace eng {

class Node;

enum class TouchPhase { began, moved, ended, cancelled };

class EventDispatcher {
 public:
    // The dispatcher retains the listener until it is removed.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForTarget(const Node* node);
    void pauseListenersForTarget(const Node* node);
    void resumeListenersForTarget(const Node* node);
    void removeAll();

    // Entry points for backends and tests; locations in design coordinates.
    void dispatchTouch(TouchPhase phase, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    bool hasActiveTouch() const { return m_touch.get() != nullptr; }

 private:
    template <class T>
    std::vector<RefPtr<T>> listenersInFrontOrder() const;
    static bool isLive(const EventListener& l);
    Touch* makeTouch(Vec2 location);

    // Takes the listener out of m_listeners (its slot refilled from the end) and releases it.
    void unregister(EventListener* listener);

    // Every listener, in no order; each node's, in the order they were added, found at once, so
    // that a scene of many nodes leaves in time proportional to its size.
    std::vector<RefPtr<EventListener>> m_listeners;
    std::unordered_map<const Node*, std::vector<EventListener*>> m_byNode;
    unsigned long m_added = 0;
    RefPtr<Touch> m_touch;  // the one touch in progress
    std::vector<RefPtr<TouchListener>> m_claimed;
    int m_nextTouchId = 0;
};

}  // namespace eng
