// Timed actions bound to one node.
//
// An action is created by a factory (autoreleased), handed to Node::runAction
// and stepped by the ActionManager once a frame. Time is absolute inside an
// action: step(dt) adds dt to the elapsed time and sets the state for it, so the
// time a step does not need flows into the next step of a sequence and chained
// durations add up exactly. A step finishes in the frame in which the elapsed
// time reaches its end.
#pragma once

#include "engine/base/Contract.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
    static constexpr int kInvalidTag = -1;
    // Frame deltas are floats: an end reached to within this counts as reached.
    static constexpr double kEpsilon = 1e-6;

    virtual void startWithTarget(Node* target);
    // Detaches from the target; composites stop their children too.
    virtual void stop();
    // Advances by dt; true once finished (it then stays finished).
    virtual bool step(float dt);
    bool isDone() const { return m_done; }
    double getDuration() const { return m_duration; }
    double getElapsed() const { return m_elapsed; }
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // A fresh copy in its initial state (repeat and sequence restart their children).
    virtual Action* clone() const = 0;

    // The state at local time t, 0 ≤ t ≤ duration, called with non-decreasing t.
    virtual void setTime(double t) = 0;

    // The child stepping now (composites), for the manager to fetch ahead of its steps.
    const Action* running() const { return m_running; }

 protected:
    explicit Action(double duration)
        : m_duration(ENG_EXPECT(!(duration < 0), "action with a negative duration %g", duration) ? duration : 0) {}

    bool m_done = false;
    int m_tag = kInvalidTag;
    Node* m_target = nullptr;  // not owned; the manager keeps it alive while stepping
    const Action* m_running = nullptr;  // owned by this action, or none
    double m_duration;
    double m_elapsed = 0;
};

// Actions that interpolate over their duration: update() gets the progress 0 … 1.
// The final ones override setTime to call their own update directly, one
// virtual call less a step.
class IntervalAction : public Action {
 public:
    void setTime(double t) override { update(progressAt(t)); }
    virtual void update(float progress) = 0;

 protected:
    using Action::Action;
    float progressAt(double t) const { return m_duration > 0 ? static_cast<float>(t / m_duration) : 1.0f; }
};

// Actions that happen at once; they run exactly once per start.
class InstantAction : public Action {
 public:
    void startWithTarget(Node* target) override;
    void setTime(double) override;
    virtual void perform() = 0;

 protected:
    InstantAction() : Action(0) {}
    bool m_performed = false;
};

// Allocates, autoreleases.
template <class T, class... Args>
T* makeAction(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

}  // namespace eng
