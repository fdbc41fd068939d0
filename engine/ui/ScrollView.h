// A scroll view: a window of a given size onto a larger inner container,
// dragged with the finger along its direction and clipped to the window.
//
// Children added to the scroll view go into the inner container (whose bottom-left
// corner is its position; it is never smaller than the window, and setting its
// size shows its top-left corner). A drag starts once the finger has moved 10
// points; from then on the content follows the finger, held within its bounds, and
// a widget inside that was pressed gets `cancelled` on release instead of `ended`.
#pragma once

#include "engine/ui/ClipScope.h"
#include "engine/ui/Widget.h"

namespace eng {

class ScrollView : public Widget, public ClipArea {
 public:
    enum class Direction { none, vertical, horizontal, both };
    static constexpr float kDragThreshold = 10;

    static ScrollView* create();
    bool init() override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag) override;
    Widget* getInnerContainer() const { return m_inner; }
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    // Held within the bounds: from (window − inner size) up to (0, 0).
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const;
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setContentSize(Size size) override;

    // --- Moving the content without a finger; 0 s jumps.
    void scrollTo(Vec2 innerPosition, float seconds);
    void jumpToTop();
    void jumpToBottom();
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    bool isAutoScrolling() const { return m_auto; }
    bool isDragging() const { return m_dragging; }

    void setClippingEnabled(bool on);
    bool isClippingEnabled() const { return m_clip; }
    bool clipContains(Vec2 world) const override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 protected:
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void interceptTouch(TouchPhase phase, Widget* child, Touch* touch) override;
    // The touch is over: `dragged` when the finger scrolled and lifted (not cancelled),
    // with the distance the content moved.
    virtual void released(bool /*dragged*/, Vec2 /*moved*/) {}
    // The inner container's positions allowed.
    virtual Vec2 clampPosition(Vec2 position) const;
    Vec2 dragStartPosition() const { return m_innerAtStart; }

 private:
    void beginTracking(Touch* touch);
    void track(Touch* touch, Widget* child);
    void endTracking(Touch* touch, bool released);
    void stepAutoScroll(float dt);

    Widget* m_inner = nullptr;  // child
    Direction m_direction = Direction::vertical;
    bool m_clip = true;
    ClipScope m_scope;
    int m_touchId = -1;
    bool m_dragging = false;
    Vec2 m_touchStart, m_innerAtStart;
    bool m_auto = false;
    Vec2 m_autoFrom, m_autoTo;
    float m_autoTime = 0, m_autoElapsed = 0;
};

}  // namespace eng
