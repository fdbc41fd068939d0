// Actions made of actions: sequence, spawn, repeat, repeat forever, easing.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

// Runs its steps one after the other; a step's leftover time goes to the next.
class Sequence : public Action {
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
    std::vector<Step> m_steps;  // one block: a frame's step reads both
    size_t m_index = 0;
    bool m_indexStarted = false;
};

// Runs its actions together; done when the longest is.
class Spawn : public Action {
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
class Repeat : public Action {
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
class RepeatForever : public Action {
 public:
    explicit RepeatForever(Action* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void setTime(double t) override;
    Action* clone() const override;

 private:
    RefPtr<Action> m_inner;
    double m_innerTime = 0;
    double m_lastTime = 0;
};

// Maps the progress of an action through an easing curve.
class Ease : public Action {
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
