/*
 * Moves an inner container behind a clipped window, either by finger or by a timed glide. Touches
 * arrive from the view's own listener or, through interceptTouch, from widgets inside it; both
 * routes share beginTracking, track and endTracking, which follow one touch id at a time.
 * Positions for drags and glides pass through the virtual clampPosition, so a subclass can change
 * the bounds in one place. Ending a touch calls the released hook, where a subclass may start a
 * glide of its own.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/action/Composite.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
// Names the scheduled step so that a jump or the end of a glide can unschedule it.
const std::string kAutoScrollKey = "ScrollView.autoScroll";
}

ScrollView* ScrollView::create() { return createNode<ScrollView>(); }

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    m_inner = Widget::create();
    // With a zero anchor the container's position is its bottom-left corner, which the bounds
    // arithmetic relies on.
    m_inner->setAnchorPoint({0, 0});
    // Node::addChild is called explicitly: the override would send the container into itself.
    Node::addChild(m_inner, 0, kInvalidTag);
    m_scope.attach(this);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (m_inner) m_inner->addChild(child, localZOrder, tag);
    else Node::addChild(child, localZOrder, tag);
}

void ScrollView::setContentSize(Size size) {
    Widget::setContentSize(size);
    // The container may now be smaller than the window, so its size is applied again; this also
    // returns the content to its top-left corner. The check covers a size set before init.
    if (m_inner) setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    Size view = getContentSize();
    size = {std::max(size.width, view.width), std::max(size.height, view.height)};
    m_inner->setContentSize(size);
    // In a window 100 high, content 300 high is placed at y = -200, so its top edge meets the
    // window's.
    m_inner->setPosition(0, view.height - size.height);  // top-left corner in view
}

Size ScrollView::getInnerContainerSize() const { return m_inner->getContentSize(); }

Vec2 ScrollView::clampPosition(Vec2 p) const {
    Size view = getContentSize(), inner = m_inner->getContentSize();
    // A window of 200 over content of 500 allows -300 to 0. The min keeps the lower bound from
    // rising above 0, as std::clamp requires.
    float minX = std::min(0.0f, view.width - inner.width), minY = std::min(0.0f, view.height - inner.height);
    return {std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f)};
}

void ScrollView::setInnerContainerPosition(Vec2 position) { m_inner->setPosition(clampPosition(position)); }
Vec2 ScrollView::getInnerContainerPosition() const { return m_inner->getPosition(); }

void ScrollView::scrollTo(Vec2 target, float seconds) {
    target = clampPosition(target);
    if (seconds <= 0) {
        // A jump also ends any running glide, which would otherwise move the content away again at
        // its next step.
        m_auto = false;
        unschedule(kAutoScrollKey);
        m_inner->setPosition(target);
        return;
    }
    m_auto = true;
    // A glide starts from wherever the content is now, so a new target during a glide takes over
    // without a jump.
    m_autoFrom = m_inner->getPosition();
    m_autoTo = target;
    m_autoTime = seconds;
    m_autoElapsed = 0;
    schedule([this](float dt) { stepAutoScroll(dt); }, 0, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    m_autoElapsed += dt;
    // The small tolerance keeps rounding in the summed frame times from costing an extra step. On
    // the last step the progress is exactly 1 whatever the overshoot.
    bool done = m_autoElapsed + 1e-6f >= m_autoTime;
    float p = done ? 1.0f : curves::quadOut(m_autoElapsed / m_autoTime);
    m_inner->setPosition(m_autoFrom + (m_autoTo - m_autoFrom) * p);
    if (done) {
        m_auto = false;
        unschedule(kAutoScrollKey);
    }
}

// The top is the lowest y, window height minus content height; the bottom is y = 0.
void ScrollView::jumpToTop() { scrollTo({m_inner->getPositionX(), getContentSize().height - getInnerContainerSize().height}, 0); }
void ScrollView::jumpToBottom() { scrollTo({m_inner->getPositionX(), 0}, 0); }
void ScrollView::scrollToTop(float s) {
    scrollTo({m_inner->getPositionX(), getContentSize().height - getInnerContainerSize().height}, s);
}
void ScrollView::scrollToBottom(float s) { scrollTo({m_inner->getPositionX(), 0}, s); }

void ScrollView::setClippingEnabled(bool on) {
    m_clip = on;
    if (on) m_scope.attach(this);
}

bool ScrollView::clipContains(Vec2 world) const {
    if (!m_clip) return true;
    Size s = getContentSize();
    return nodeToWorldTransform().applyToRect({0, 0, s.width, s.height}).containsPoint(world);
}

void ScrollView::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Size s = getContentSize();
    if (m_clip && m_scope.open(this, [](Renderer& r) { r.popClip(); }))
        renderer.pushClip(nodeToWorld.applyToRect({0, 0, s.width, s.height}));
}

// --- Dragging: the scroll view's own touches and those of the widgets it holds.

void ScrollView::beginTracking(Touch* touch) {
    m_touchId = touch->getId();
    m_dragging = false;
    m_touchStart = touch->getLocation();
    // The glide must stop before the start position is recorded, or its next step would pull the
    // content away from the finger.
    if (m_auto) scrollTo(m_inner->getPosition(), 0);  // a finger stops the content
    m_innerAtStart = m_inner->getPosition();
}

void ScrollView::track(Touch* touch, Widget* child) {
    if (touch->getId() != m_touchId) return;
    Vec2 moved = touch->getLocation() - m_touchStart;
    // Blocked axes are cleared before the threshold test: in a vertical view a move of (30, 4)
    // counts as 4 points and starts no drag.
    if (m_direction == Direction::vertical || m_direction == Direction::none) moved.x = 0;
    if (m_direction == Direction::horizontal || m_direction == Direction::none) moved.y = 0;
    // The threshold applies only until the drag starts; moving back near the start afterwards
    // doesn't end it.
    if (!m_dragging && moved.length() < kDragThreshold) return;
    if (!m_dragging) {
        m_dragging = true;
        if (child) child->cancelPress();
    }
    // Measured from the start of the touch rather than added up per move, so travel beyond the
    // bounds leaves no lasting offset between finger and content.
    setInnerContainerPosition(m_innerAtStart + moved);
}

void ScrollView::endTracking(Touch* touch, bool released) {
    if (touch->getId() != m_touchId) return;
    // The tracking state is cleared before the hook runs, so code called from it sees the view as
    // no longer dragging.
    m_touchId = -1;
    bool dragged = m_dragging;
    m_dragging = false;
    // A cancelled drag counts as none: a page view springs back to its page.
    this->released(dragged && released, m_inner->getPosition() - m_innerAtStart);
}

bool ScrollView::touchBegan(Touch* touch) {
    if (touch->getId() == m_touchId) return false;  // already seen through a child
    if (!isEnabled() || !isRunning() || !hitTest(touch->getLocation())) return false;
    beginTracking(touch);
    return true;
}

void ScrollView::touchMoved(Touch* touch) { track(touch, nullptr); }
void ScrollView::touchEnded(Touch* touch) { endTracking(touch, true); }
void ScrollView::touchCancelled(Touch* touch) { endTracking(touch, false); }

void ScrollView::interceptTouch(TouchPhase phase, Widget* child, Touch* touch) {
    // The child has already passed its own hit test, clip areas included, so the position isn't
    // tested again.
    if (!isEnabled() || !isTouchEnabled()) return;
    switch (phase) {
        case TouchPhase::began:
            // A new finger takes over the tracking; moves of the earlier one are then ignored by
            // the id check in track.
            if (touch->getId() != m_touchId) beginTracking(touch);
            break;
        case TouchPhase::moved: track(touch, child); break;
        case TouchPhase::ended: endTracking(touch, true); break;
        case TouchPhase::cancelled: endTracking(touch, false); break;
    }
}

}  // namespace eng
