// One finger (or the mouse) on the screen, in design coordinates.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Node;

class Touch : public Ref {
 public:
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

 private:
    int m_id;
    Vec2 m_location, m_previous, m_start;
};

// What a handler learns besides the touch or key: the node its listener is bound to.
class Event {
 public:
    explicit Event(Node* target) : m_target(target) {}
    Node* getCurrentTarget() const { return m_target; }

 private:
    Node* m_target;
};

enum class KeyCode : int {
    none = 0,
    back = 6,  // the platform's back key (Escape and Backspace on the desktop)
    enter = 35,
    space = 59,
};

}  // namespace eng
