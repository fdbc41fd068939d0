// The basic actions and the factory functions game code uses:
//   node->runAction(sequence({moveBy(0.5f, {0, -100}), repeatForever(sequence({fadeOut(0.5f), fadeTo(0.5f, 100)}))}));
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/action/Composite.h"
#include "engine/base/Types.h"

namespace eng {

// Holds the leaf actions that change one node: timed ones built on IntervalAction and instant ones
// built on InstantAction. A constructor only stores its goal; startWithTarget then binds the
// action to a node, and composites drive it by calling setTime with local seconds. The classes
// carry the goal and the values of a run in the same object, so one object serves one run at a
// time. clone builds a fresh action from the constructor arguments alone, so a copy has to be
// started before it is driven.
class MoveTo final : public IntervalAction {
 public:
    MoveTo(float duration, Vec2 to, bool relative = false) : IntervalAction(duration), m_to(to), m_relative(relative) {}
    void startWithTarget(Node* target) override;
    void setTime(double t) override;
    void update(float p) override;
    Action* clone() const override { return makeAction<MoveTo>(static_cast<float>(m_duration), m_to, m_relative); }

 private:
    // Declared inline, so a source file that calls it must also contain its body.
    inline void moveAt(float p);  // update's work, inline in setTime too

    Vec2 m_to, m_from, m_delta;
    // One class serves both moveTo and moveBy; clone must pass this flag on, or a copied "by"
    // action would turn into a "to" action.
    bool m_relative;
};

class ScaleTo final : public IntervalAction {
 public:
    ScaleTo(float duration, float sx, float sy, bool relative = false)
        : IntervalAction(duration), m_sx(sx), m_sy(sy), m_relative(relative) {}
    void startWithTarget(Node* target) override;
    void setTime(double t) override;
    void update(float p) override;
    // Both factors are passed on, so a copy of an uneven scale stays uneven. The duration is
    // narrowed to match the constructor's float parameter.
    Action* clone() const override { return makeAction<ScaleTo>(static_cast<float>(m_duration), m_sx, m_sy, m_relative); }

 private:
    float m_sx, m_sy, m_fromX = 1, m_fromY = 1, m_toX = 1, m_toY = 1;
    bool m_relative;
};

class RotateTo final : public IntervalAction {
 public:
    RotateTo(float duration, float degrees, bool relative = false)
        : IntervalAction(duration), m_degrees(degrees), m_relative(relative) {}
    void startWithTarget(Node* target) override;
    void setTime(double t) override;
    void update(float p) override;
    Action* clone() const override { return makeAction<RotateTo>(static_cast<float>(m_duration), m_degrees, m_relative); }

 private:
    float m_degrees, m_from = 0, m_delta = 0;
    bool m_relative;
};

// Has no relative flag: the uint8_t goal is an opacity to reach, from 0 to 255, and cannot express
// a negative change.
class FadeTo final : public IntervalAction {
 public:
    FadeTo(float duration, uint8_t opacity) : IntervalAction(duration), m_to(opacity) {}
    void startWithTarget(Node* target) override;
    void setTime(double t) override;
    void update(float p) override;
    Action* clone() const override { return makeAction<FadeTo>(static_cast<float>(m_duration), m_to); }

 private:
    uint8_t m_to, m_from = 255;
};

class TintTo final : public IntervalAction {
 public:
    // relative: the colour components are added (may be negative) instead of reached.
    TintTo(float duration, int r, int g, int b, bool relative = false)
        : IntervalAction(duration), m_r(r), m_g(g), m_b(b), m_relative(relative) {}
    void startWithTarget(Node* target) override;
    void setTime(double t) override;
    void update(float p) override;
    Action* clone() const override { return makeAction<TintTo>(static_cast<float>(m_duration), m_r, m_g, m_b, m_relative); }

 private:
    // Plain ints rather than a Color3B, because a relative tint needs negative amounts, such as
    // -40 for red.
    int m_r, m_g, m_b;
    bool m_relative;
    Color3B m_from;
    int m_toR = 0, m_toG = 0, m_toB = 0;
};

class DelayTime final : public IntervalAction {
 public:
    explicit DelayTime(float duration) : IntervalAction(duration) {}
    void setTime(double) override {}
    void update(float) override {}
    Action* clone() const override { return makeAction<DelayTime>(static_cast<float>(m_duration)); }
};

// Toggles visibility `times` times over the duration; restores it at the end.
class Blink final : public IntervalAction {
 public:
    Blink(float duration, int times) : IntervalAction(duration), m_times(times) {}
    void startWithTarget(Node* target) override;
    void setTime(double t) override;
    void update(float p) override;
    Action* clone() const override { return makeAction<Blink>(static_cast<float>(m_duration), m_times); }

 private:
    int m_times;
    bool m_wasVisible = true;
};

class CallFunc final : public InstantAction {
 public:
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void perform() override;
    // Copies the std::function with its captures. Captured pointers and references still lead to
    // the same objects in each copy, so these must live until the last copy has run.
    Action* clone() const override { return makeAction<CallFunc>(m_fn); }

 private:
    std::function<void()> m_fn;
};

// Place, show, hide and remove-self are instant changes of one node.
class NodeChange final : public InstantAction {
 public:
    enum class Kind { place, show, hide, removeSelf };
    // The default position lets show, hide and removeSelf leave it out; clone hands it on for each
    // kind.
    NodeChange(Kind kind, Vec2 at = {}) : m_kind(kind), m_at(at) {}
    void perform() override;
    Action* clone() const override { return makeAction<NodeChange>(m_kind, m_at); }

 private:
    Kind m_kind;
    Vec2 m_at;
};

// The factories return raw pointers. Composites take them into RefPtr members, so the caller does
// not delete an action it has handed over. To use the same effect twice, pass a clone, not the
// same pointer.
MoveTo* moveTo(float duration, Vec2 to);
MoveTo* moveBy(float duration, Vec2 delta);
ScaleTo* scaleTo(float duration, float s);
ScaleTo* scaleTo(float duration, float sx, float sy);
ScaleTo* scaleBy(float duration, float s);
ScaleTo* scaleBy(float duration, float sx, float sy);
RotateTo* rotateTo(float duration, float degrees);
RotateTo* rotateBy(float duration, float degrees);
FadeTo* fadeTo(float duration, uint8_t opacity);
FadeTo* fadeIn(float duration);
FadeTo* fadeOut(float duration);
TintTo* tintTo(float duration, uint8_t r, uint8_t g, uint8_t b);
// Takes ints where tintTo takes uint8_t, so a component can be lowered as well as raised.
TintTo* tintBy(float duration, int dr, int dg, int db);
DelayTime* delay(float duration);
Blink* blink(float duration, int times);
CallFunc* callFunc(std::function<void()> fn);
NodeChange* place(Vec2 at);
NodeChange* show();
NodeChange* hide();
NodeChange* removeSelf();

}  // namespace eng
