// The base of every UI widget: a node that can take touches.
//
// Touches: with touch enabled, a widget claims a touch that begins inside its box
// (while it, every ancestor, and every clipping ancestor's clip contain the
// point), swallows it unless told otherwise, and reports the phases to its
// callback: began, moved, then ended when the finger lifts over the widget, or
// cancelled when it lifts elsewhere (or the backend cancels, or a scrolling
// container takes the drag over). A disabled widget claims nothing and shows its
// disabled look. Touch listeners live with the widget: they stop at clean-up and
// come back when the widget is added again.
//
// Size: a widget takes its picture's size until its size is set; from then on
// the picture is stretched to the size set.
#pragma once

#include <functional>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Renderer;

// Where a widget's picture comes from: a loaded sprite frame of that name, a
// picture file, or (automatic) the frame when one is loaded, else the file.
enum class PictureKind { automatic, file, frame };

// A picture by name as a frame (a whole file becomes one frame); null, logged
// by the caches, when there is none. Empty names give null without a log line.
SpriteFrame* loadPicture(const std::string& name, PictureKind kind = PictureKind::automatic);

// Draws `frame` over a size × size box in node space; with cap insets (a rect in
// the picture's pixels, origin top-left) the corners keep their size and the
// edges and middle stretch.
void drawPicture(Renderer& renderer, const Affine& nodeToWorld, const SpriteFrame* frame, Size size, Color4B tint,
                 const Rect* capInsets = nullptr, bool flipX = false);

// Containers that show only part of what they hold; a widget outside the clip
// cannot be touched.
class ClipArea {
 public:
    virtual bool clipContains(Vec2 world) const = 0;

 protected:
    ~ClipArea() = default;
};

class Widget : public Node {
 public:
    using TouchCallback = std::function<void(Widget* sender, TouchPhase phase)>;

    static Widget* create();
    bool init() override;

    // --- Touch switches.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return m_swallow; }
    // Every phase goes to the callback; a new callback replaces the old one.
    void addTouchEventListener(TouchCallback callback) { m_callback = std::move(callback); }
    // Only `ended` (a tap that lifts over the widget).
    void addClickEventListener(std::function<void(Widget*)> callback);

    // --- Touch state.
    // Pressed: a touch is down and over the widget.
    bool isHighlighted() const { return m_highlighted; }
    // Drops the press of the touch in progress: its release reports cancelled.
    void cancelPress();
    // World point inside the touch box, with this widget and all its ancestors visible
    // and the point inside every clipping ancestor's clip.
    virtual bool hitTest(Vec2 world) const;
    // The touch box: the widget's box, grown about its centre to at least `world` (in
    // world points, whatever the scales on the way) where the picture is smaller.
    void setMinimumTouchSize(Size world) { m_minimumTouch = world; }
    bool isVisibleInTree() const;

    // --- Size.
    void setContentSize(Size size) override;
    bool hasCustomSize() const { return m_customSize; }

    void onEnter() override;
    void cleanup() override;

 protected:
    // Takes the picture's size unless a size was set.
    void adaptSize(Size pictureSize);
    virtual void onPressChanged() {}
    // Scrolling containers see the touches of the widgets they hold.
    virtual void interceptTouch(TouchPhase, Widget* /*child*/, Touch*) {}
    // The widget's own touch handling (containers override to scroll).
    virtual bool touchBegan(Touch* touch);
    virtual void touchMoved(Touch* touch);
    virtual void touchEnded(Touch* touch);
    virtual void touchCancelled(Touch* touch);
    void emit(TouchPhase phase);
    void propagate(TouchPhase phase, Touch* touch);
    void setHighlighted(bool on);

 private:
    void registerListener();

    RefPtr<TouchListener> m_listener;
    TouchCallback m_callback;
    Size m_minimumTouch;
    bool m_touchEnabled = false;
    bool m_listening = false;
    bool m_enabled = true;
    bool m_swallow = true;
    bool m_highlighted = false;
    bool m_pressDropped = false;  // a container took the touch over
    bool m_customSize = false;
};

}  // namespace eng
