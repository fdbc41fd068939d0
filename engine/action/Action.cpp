/*
 * Keeps an action's clock: step() adds the frame's time and hands setTime the elapsed time, capped
 * at the duration on the finishing step.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_elapsed = 0;
    m_done = false;
}

void Action::stop() { m_target = nullptr; }

bool Action::step(float dt) {
    if (m_done) return true;
    m_elapsed += dt;
    bool finished = m_elapsed + kEpsilon >= m_duration;
    setTime(finished ? m_duration : m_elapsed);
    m_done = finished;
    return finished;
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_performed = false;
}

void InstantAction::setTime(double) {
    if (m_performed || !m_target) return;
    // Set before perform(), so a nested call from inside it returns at once.
    m_performed = true;
    perform();
}

}  // namespace eng
