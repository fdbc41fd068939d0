// Event listeners. A listener is bound to a node with scene-graph priority: the
// node drawn in front is asked first. Listeners are removed when their node is
// cleaned up or destroyed, and pause while it is off stage.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/event/Touch.h"

namespace eng {

class EventListener : public Ref {
 public:
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Node* getNode() const { return m_node; }

 protected:
    friend class EventDispatcher;
    Node* m_node = nullptr;  // not owned
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    size_t m_slot = 0;         // where the dispatcher keeps it
    unsigned long m_added = 0;  // when it was added: the order among one node's listeners
};

// One touch at a time: a listener that returns true from onTouchBegan claims the
// touch and receives its moved, ended and cancelled events; when it swallows,
// listeners behind it never see that touch.
class TouchListener : public EventListener {
 public:
    static TouchListener* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool on) { m_swallow = on; }
    bool isSwallowTouches() const { return m_swallow; }

 private:
    friend class EventDispatcher;
    bool m_swallow = false;
};

class KeyboardListener : public EventListener {
 public:
    static KeyboardListener* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace eng
