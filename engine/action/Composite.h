// Actions made of actions: sequence, spawn, repeat, repeat forever, easing.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

// Runs its steps one after the other; a step's leftover time goes to the next.
class Sequence final : public Action {
 public:
    explicit Sequence(std::vector<Action*> steps);
    void startWithTarget(Node* target) override;
    void stop() override;
    void setTime(double t) override;
    Action* clone() const override;

 private:
    struct Step {
        RefPtr<Action> action;
        double start;  // local time at which it begins
    };
    // Most sequences are short: their steps live in the object, one block less to reach each frame.
    static constexpr size_t kInlineSteps = 3;

    // Starts, finishes and moves on through the steps that t reaches.
    void advance(double t);

    // What a frame reads comes first, next to the inline steps: one cache line.
    const Step* m_started = nullptr;  // the step at m_index once it has been started
    Step m_inline[kInlineSteps];
    std::unique_ptr<Step[]> m_more;  // the steps of a longer sequence
    Step* m_steps;                   // m_inline or m_more
    size_t m_count;
    size_t m_index = 0;
};

// Runs its actions together; done when the longest is.
class Spawn final : public Action {
 public:
    explicit Spawn(std::vector<Action*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void setTime(double t) override;
    Action* clone() const override;

 private:
    std::vector<RefPtr<Action>> m_actions;
    std::vector<bool> m_finished;
};

// Runs an action `times` times back to back.
class Repeat final : public Action {
 public:
    Repeat(Action* inner, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void setTime(double t) override;
    Action* clone() const override;

 private:
    RefPtr<Action> m_inner;
    unsigned m_times;
    unsigned m_count = 0;
};

// Restarts its action whenever it finishes, carrying the leftover time; never
// done (its duration is infinite, so a sequence never gets past it).
class RepeatForever final : public Action {
 public:
    explicit RepeatForever(Action* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float dt) override;
    void setTime(double t) override;
    Action* clone() const override;

 private:
    // setTime's work, inline in step too.
    inline void runTo(double t);
    // The body has ended (or takes no time): finishes and restarts it.
    void restart(double d);

    RefPtr<Action> m_inner;
    double m_innerTime = 0;
    double m_lastTime = 0;
};

// Maps the progress of an action through an easing curve.
class Ease final : public Action {
 public:
    using Curve = float (*)(float);
    Ease(Action* inner, Curve curve);
    void startWithTarget(Node* target) override;
    void stop() override;
    void setTime(double t) override;
    Action* clone() const override;

 private:
    RefPtr<Action> m_inner;
    Curve m_curve;
};

namespace curves {
float sineInOut(float t);
float sineOut(float t);
float quadOut(float t);
float backOut(float t);
}  // namespace curves

Sequence* sequence(std::initializer_list<Action*> steps);
Spawn* spawn(std::initializer_list<Action*> actions);
Repeat* repeat(Action* inner, unsigned times);
RepeatForever* repeatForever(Action* inner);
Ease* easeSineInOut(Action* inner);
Ease* ease(Action* inner, Ease::Curve curve);

}  // namespace eng
