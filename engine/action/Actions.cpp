/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility over time or at once.
 * Starting a timed change reads the node's present state, and each later update computes the new
 * value from that start and the progress, so errors do not pile up from frame to frame. Restarting
 * reads the state afresh, which lets a repeated relative move carry on from where the last one
 * ended. The functions at the end build the actions autoreleased.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
// Rounds first, then clamps: an overshooting ease can give 260 or -3, which would wrap in a bare
// cast to a byte.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_from = target->getPosition();
    m_delta = m_relative ? m_to : m_to - m_from;
}

// stop() clears the target, so a late call changes nothing.
void MoveTo::moveAt(float p) {
    if (!m_target) return;
    // Land exactly on the target at the end; interpolation rounding would leave it a hair off.
    // Past the end (an overshooting ease) it interpolates on.
    m_target->setPosition(p == 1 ? m_from + m_delta : m_from + m_delta * p);
    // Adding the delta back to the start can round differently from m_to, so an absolute move sets
    // m_to itself.
    if (p == 1 && !m_relative) m_target->setPosition(m_to);
}

void MoveTo::setTime(double t) { moveAt(progressAt(t)); }
void MoveTo::update(float p) { moveAt(p); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_fromX = target->getScaleX();
    m_fromY = target->getScaleY();
    // A relative scale multiplies: 1.5 with a factor of 2 ends at 3.
    m_toX = m_relative ? m_fromX * m_sx : m_sx;
    m_toY = m_relative ? m_fromY * m_sy : m_sy;
}

void ScaleTo::setTime(double t) { update(progressAt(t)); }

void ScaleTo::update(float p) {
    if (!m_target) return;
    if (p == 1) m_target->setScale(m_toX, m_toY);
    else m_target->setScale(m_fromX + (m_toX - m_fromX) * p, m_fromY + (m_toY - m_fromY) * p);
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_from = target->getRotation();
    if (m_relative) {
        m_delta = m_degrees;
        return;
    }
    // The short way round.
    float delta = std::fmod(m_degrees - m_from, 360.0f);
    // From 350 to 10 degrees the remainder is -340, which becomes +20, so the node ends at 370,
    // the same heading as 10.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    m_delta = delta;
}

void RotateTo::setTime(double t) { update(progressAt(t)); }

void RotateTo::update(float p) {
    if (m_target) m_target->setRotation(m_from + m_delta * p);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::setTime(double t) { update(progressAt(t)); }

void FadeTo::update(float p) {
    if (m_target) m_target->setOpacity(channel(m_from + (m_to - m_from) * p));
}

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_from = target->getColor();
    // The sum is not limited here: 200 plus 100 aims at 300, passes 250 halfway and is held at 255
    // by channel().
    m_toR = m_relative ? m_from.r + m_r : m_r;
    m_toG = m_relative ? m_from.g + m_g : m_g;
    m_toB = m_relative ? m_from.b + m_b : m_b;
}

void TintTo::setTime(double t) { update(progressAt(t)); }

void TintTo::update(float p) {
    if (!m_target) return;
    m_target->setColor({channel(m_from.r + (m_toR - m_from.r) * p), channel(m_from.g + (m_toG - m_from.g) * p),
                        channel(m_from.b + (m_toB - m_from.b) * p)});
}

void Blink::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_wasVisible = target->isVisible();
}

void Blink::setTime(double t) { update(progressAt(t)); }

void Blink::update(float p) {
    if (!m_target) return;
    // The end restores the visibility found at the start, whatever phase the blinking was in.
    if (p >= 1.0f) {
        m_target->setVisible(m_wasVisible);
        return;
    }
    // Each slice is hidden first, then visible: with 2 times a slice is 0.5, hidden up to 0.25 and
    // shown after it. A count below 1 is taken as 1, which avoids dividing by zero.
    float slice = 1.0f / static_cast<float>(std::max(1, m_times));
    m_target->setVisible(std::fmod(p, slice) > slice / 2);
}

void CallFunc::perform() {
    if (m_fn) m_fn();
}

// InstantAction::setTime returns early without a target, so m_target is used unchecked here.
void NodeChange::perform() {
    switch (m_kind) {
        case Kind::place: m_target->setPosition(m_at); break;
        case Kind::show: m_target->setVisible(true); break;
        case Kind::hide: m_target->setVisible(false); break;
        // ActionManager::update retains the target around the step, so the node outlives its own
        // removal until the step returns.
        case Kind::removeSelf: m_target->removeFromParent(true); break;
    }
}

MoveTo* moveTo(float d, Vec2 to) { return makeAction<MoveTo>(d, to); }
MoveTo* moveBy(float d, Vec2 delta) { return makeAction<MoveTo>(d, delta, true); }
ScaleTo* scaleTo(float d, float s) { return makeAction<ScaleTo>(d, s, s); }
ScaleTo* scaleTo(float d, float sx, float sy) { return makeAction<ScaleTo>(d, sx, sy); }
ScaleTo* scaleBy(float d, float s) { return makeAction<ScaleTo>(d, s, s, true); }
ScaleTo* scaleBy(float d, float sx, float sy) { return makeAction<ScaleTo>(d, sx, sy, true); }
RotateTo* rotateTo(float d, float degrees) { return makeAction<RotateTo>(d, degrees); }
RotateTo* rotateBy(float d, float degrees) { return makeAction<RotateTo>(d, degrees, true); }
FadeTo* fadeTo(float d, uint8_t opacity) { return makeAction<FadeTo>(d, opacity); }
// Fades from the node's current opacity, not from 0, so an already opaque node shows no change.
FadeTo* fadeIn(float d) { return makeAction<FadeTo>(d, uint8_t{255}); }
FadeTo* fadeOut(float d) { return makeAction<FadeTo>(d, uint8_t{0}); }
TintTo* tintTo(float d, uint8_t r, uint8_t g, uint8_t b) { return makeAction<TintTo>(d, r, g, b); }
TintTo* tintBy(float d, int dr, int dg, int db) { return makeAction<TintTo>(d, dr, dg, db, true); }
DelayTime* delay(float d) { return makeAction<DelayTime>(d); }
Blink* blink(float d, int times) { return makeAction<Blink>(d, times); }
CallFunc* callFunc(std::function<void()> fn) { return makeAction<CallFunc>(std::move(fn)); }
NodeChange* place(Vec2 at) { return makeAction<NodeChange>(NodeChange::Kind::place, at); }
NodeChange* show() { return makeAction<NodeChange>(NodeChange::Kind::show); }
NodeChange* hide() { return makeAction<NodeChange>(NodeChange::Kind::hide); }
NodeChange* removeSelf() { return makeAction<NodeChange>(NodeChange::Kind::removeSelf); }

}  // namespace eng
