/*
 * Drives trees of actions by translating a parent's local time into the local time of its
 * children. startWithTarget resets the progress and has to come before setTime; a child that ends
 * is given exactly its own duration before the parent moves on. A child's callback can stop the
 * whole tree in the middle of a call, so the loops look at m_target again before they touch
 * another child. Times within kEpsilon of an end count as having reached it, which keeps rounding
 * from costing an extra frame.
 */
#include "engine/action/Composite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace eng {
namespace {

// An empty list gives 0, and a single endless step makes the sum infinite, so a sequence holding a
// repeatForever never ends by time.
double total(const std::vector<Action*>& steps) {
    double sum = 0;
    for (Action* a : steps) sum += a->getDuration();
    return sum;
}

double longest(const std::vector<Action*>& actions) {
    double most = 0;
    for (Action* a : actions) most = std::max(most, a->getDuration());
    return most;
}

template <class Vec>
std::vector<Action*> clones(const Vec& actions) {
    std::vector<Action*> out;
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}

}  // namespace

// --- Sequence

Sequence::Sequence(std::vector<Action*> steps) : Action(total(steps)), m_count(steps.size()) {
    if (m_count > kInlineSteps) m_more = std::make_unique<Step[]>(m_count);
    // In the inline case this points into the object itself, so a member-wise move of a Sequence
    // would leave it dangling.
    m_steps = m_more ? m_more.get() : m_inline;
    double start = 0;
    for (size_t i = 0; i < m_count; ++i) {
        // Durations 0.5, 0 and 1 give the starts 0, 0.5 and 0.5: an instant step shares its start
        // with the step after it.
        m_steps[i] = {steps[i], start};
        start += steps[i]->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_index = 0;
    // No step is started yet. advance does that when time reaches the step, so each one begins
    // from the state its predecessors left on the node.
    m_started = nullptr;
    m_running = m_count > 0 ? m_steps[0].action.get() : nullptr;
}

void Sequence::stop() {
    // Only the step in progress needs stopping: earlier ones have ended and later ones were never
    // started.
    if (m_started) m_started->action->stop();
    Action::stop();
}

void Sequence::setTime(double t) {
    // Mostly the current step just goes on.
    if (m_started) {
        double local = t - m_started->start;
        if (local + kEpsilon < m_started->action->getDuration()) {
            m_started->action->setTime(std::max(0.0, local));
            return;
        }
    }
    advance(t);
}

// One call may pass through several steps, so a long frame skips no callback. With two steps of
// 0.5 s and t = 0.7, the first is set to 0.5 and left, then the second is started and set to 0.2.
void Sequence::advance(double t) {
    while (m_index < m_count) {
        const Step& current = m_steps[m_index];
        Action* step = current.action.get();
        if (!m_started) {
            step->startWithTarget(m_target);
            m_started = &current;
        }
        double local = t - current.start;
        if (local + kEpsilon < step->getDuration()) {
            // The previous step may end up to kEpsilon early, which makes local slightly negative
            // here; the clamp keeps that from the step.
            step->setTime(std::max(0.0, local));
            return;
        }
        step->setTime(step->getDuration());
        if (!m_target) return;  // a step stopped us (its callback removed the node, say)
        ++m_index;
        m_started = nullptr;
        m_running = m_index < m_count ? m_steps[m_index].action.get() : nullptr;
    }
}

// Copies the steps but not the progress; the constructor works out the start times again.
Action* Sequence::clone() const {
    std::vector<Action*> steps;
    for (size_t i = 0; i < m_count; ++i) steps.push_back(m_steps[i].action->clone());
    return makeAction<Sequence>(std::move(steps));
}

// --- Spawn

Spawn::Spawn(std::vector<Action*> actions) : Action(longest(actions)) {
    for (Action* a : actions) m_actions.emplace_back(a);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Sized here because setTime indexes it by action; clearing it also lets a spawn run again,
    // for instance inside a repeat.
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& a : m_actions) a->stop();
    Action::stop();
}

void Spawn::setTime(double t) {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // An action that has ended is not driven again, so an instant one fires once per run while
        // longer ones go on.
        if (m_finished[i]) continue;
        Action* a = m_actions[i].get();
        bool finished = t + kEpsilon >= a->getDuration();
        // With durations 0.3 and 1 at t = 0.5, the first gets 0.3 and is marked finished, the
        // second gets 0.5.
        a->setTime(finished ? a->getDuration() : t);
        m_finished[i] = finished;
        if (!m_target) return;
    }
}

Action* Spawn::clone() const { return makeAction<Spawn>(clones(m_actions)); }

// --- Repeat

Repeat::Repeat(Action* inner, unsigned times) : Action(inner->getDuration() * times), m_inner(inner), m_times(times) {
    m_running = inner;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_count = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    m_inner->stop();
    Action::stop();
}

void Repeat::setTime(double t) {
    double d = m_inner->getDuration();
    while (m_count < m_times) {
        // Computed from the pass count rather than by repeated subtraction, so rounding does not
        // build up. With d = 0.5 and t = 1.2, two passes end and the third gets 0.2. If d is 0,
        // all remaining passes run in this one call.
        double local = t - m_count * d;
        if (local + kEpsilon < d) {
            m_inner->setTime(std::max(0.0, local));
            return;
        }
        m_inner->setTime(d);
        if (!m_target) return;
        // No restart after the last pass, so the body stays in its end state.
        if (++m_count < m_times) m_inner->startWithTarget(m_target);
    }
}

Action* Repeat::clone() const { return makeAction<Repeat>(m_inner->clone(), m_times); }

// --- RepeatForever

RepeatForever::RepeatForever(Action* inner) : Action(std::numeric_limits<double>::infinity()), m_inner(inner) {
    m_running = inner;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_innerTime = 0;
    m_lastTime = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::runTo(double t) {
    double d = m_inner->getDuration();
    // Adds only the time since the last call, so m_innerTime stays within the current pass however
    // long the action has run.
    m_innerTime += t - m_lastTime;
    m_lastTime = t;
    // Mostly the body just goes on.
    if (d > kEpsilon && m_innerTime + kEpsilon < d) {
        if (m_target) m_inner->setTime(std::max(0.0, m_innerTime));
        return;
    }
    restart(d);
}

// Never done, so there is no end to check.
bool RepeatForever::step(float dt) {
    m_elapsed += dt;
    runTo(m_elapsed);
    return false;
}

void RepeatForever::setTime(double t) { runTo(t); }

void RepeatForever::restart(double d) {
    if (d <= kEpsilon) {  // an instant body runs once a frame, never in a tight loop
        m_inner->setTime(d);
        if (m_target) m_inner->startWithTarget(m_target);
        return;
    }
    // With d = 0.5 and 1.2 s gathered, the body ends twice and 0.2 s remain for the third pass.
    // The m_target test ends the loop when the body's callback stops this action.
    while (m_target && m_innerTime + kEpsilon >= d) {
        m_inner->setTime(d);
        m_innerTime -= d;
        if (m_target) m_inner->startWithTarget(m_target);
    }
    if (m_target) m_inner->setTime(std::max(0.0, m_innerTime));
}

Action* RepeatForever::clone() const { return makeAction<RepeatForever>(m_inner->clone()); }

// --- Ease

Ease::Ease(Action* inner, Curve curve) : Action(inner->getDuration()), m_inner(inner), m_curve(curve) {
    m_running = inner;
}

void Ease::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Ease::stop() {
    m_inner->stop();
    Action::stop();
}

void Ease::setTime(double t) {
    if (m_duration <= 0) {
        // Avoids dividing by zero; for an inner action without duration, time 0 is already its
        // end.
        m_inner->setTime(0);
        return;
    }
    float p = static_cast<float>(t / m_duration);
    // The curve bends time, not the node's values: quadOut halfway through 2 s gives 0.75, so the
    // inner action is set to 1.5 s. The end bypasses the curve so that float rounding cannot miss
    // it.
    m_inner->setTime(t >= m_duration ? m_duration : m_curve(p) * m_duration);
}

Action* Ease::clone() const { return makeAction<Ease>(m_inner->clone(), m_curve); }

namespace curves {
float sineInOut(float t) { return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f); }
float sineOut(float t) { return std::sin(t * std::numbers::pi_v<float> / 2); }
float quadOut(float t) { return -t * (t - 2); }
// Passes 1 before it settles: t = 0.5 gives about 1.088, so Ease sends a time beyond the inner
// duration.
float backOut(float t) {
    constexpr float overshoot = 1.70158f;
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
}  // namespace curves

Sequence* sequence(std::initializer_list<Action*> steps) { return makeAction<Sequence>(std::vector<Action*>(steps)); }
Spawn* spawn(std::initializer_list<Action*> actions) { return makeAction<Spawn>(std::vector<Action*>(actions)); }
Repeat* repeat(Action* inner, unsigned times) { return makeAction<Repeat>(inner, times); }
RepeatForever* repeatForever(Action* inner) { return makeAction<RepeatForever>(inner); }
Ease* easeSineInOut(Action* inner) { return makeAction<Ease>(inner, &curves::sineInOut); }
// Curve is a plain function pointer, so a lambda fits only if it captures nothing.
Ease* ease(Action* inner, Ease::Curve curve) { return makeAction<Ease>(inner, curve); }

}  // namespace eng
