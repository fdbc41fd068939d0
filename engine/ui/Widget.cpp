/*
 * Loads and draws widget pictures, then turns dispatcher events into presses. The listener calls
 * the virtual touch handlers, which hit-test, update the highlight, show the phase to ancestor
 * widgets through propagate() and finally run the user's callback through emit(). Ancestors come
 * first so that one of them can call cancelPress() before the outcome is reported. Registration
 * with the dispatcher follows both the touch switch and the node's life: cleanup() forgets it and
 * onEnter() restores it.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {

SpriteFrame* loadPicture(const std::string& name, PictureKind kind) {
    if (name.empty()) return nullptr;
    Stage& stage = Stage::instance();
    bool asFrame = kind == PictureKind::frame || (kind == PictureKind::automatic && stage.spriteFrames().hasFrame(name));
    if (asFrame) return stage.spriteFrames().getSpriteFrameByName(name);
    Texture* texture = stage.textures().addImage(name);
    return texture ? SpriteFrame::create(texture, Rect({0, 0}, texture->getContentSize())) : nullptr;
}

void drawPicture(Renderer& renderer, const Affine& nodeToWorld, const SpriteFrame* frame, Size size, Color4B tint,
                 const Rect* capInsets, bool flipX) {
    if (!frame || size.width <= 0 || size.height <= 0) return;
    Rect src = frame->getRect();
    Quad q;
    q.texture = frame->getTexture();
    q.tint = tint;
    if (!capInsets) {
        q.source = src;
        q.size = size;
        q.transform = nodeToWorld;
        q.flipX = flipX;
        renderer.drawQuad(q);
        return;
    }
    // Columns and rows of the nine pieces: in the picture (top row first) and on screen (bottom row first).
    float l = std::clamp(capInsets->minX(), 0.0f, src.size.width);
    float t = std::clamp(capInsets->minY(), 0.0f, src.size.height);
    // The right and bottom caps get at most what the left and top ones leave, so the three columns
    // always add up to the picture's width. A 30-pixel-wide picture with insets from x 10 to 20
    // gives columns 10, 10, 10.
    float r = std::clamp(src.size.width - capInsets->maxX(), 0.0f, src.size.width - l);
    float b = std::clamp(src.size.height - capInsets->maxY(), 0.0f, src.size.height - t);
    float srcCols[3] = {l, src.size.width - l - r, r};
    float srcRows[3] = {t, src.size.height - t - b, b};
    // Caps wider than the box shrink in proportion and the middle vanishes: caps of 10 and 10 in a
    // width of 15 squeeze by 0.75 to 7.5, 0, 7.5.
    float squeezeX = l + r > size.width ? size.width / (l + r) : 1.0f;
    float squeezeY = t + b > size.height ? size.height / (t + b) : 1.0f;
    float dstCols[3] = {l * squeezeX, std::max(0.0f, size.width - l - r), r * squeezeX};
    float dstRows[3] = {t * squeezeY, std::max(0.0f, size.height - t - b), b * squeezeY};
    // Source rows run downwards while node space runs upwards, so dyTop starts at the box's top
    // and drops by a row's height before that row is drawn. Height 100 with caps of 10 puts the
    // rows' bottom edges at 90, 10 and 0.
    float sy = src.minY(), dyTop = size.height;
    for (int row = 0; row < 3; ++row) {
        float sx = src.minX(), dx = 0;
        dyTop -= dstRows[row];
        for (int col = 0; col < 3; ++col) {
            if (srcCols[col] > 0 && srcRows[row] > 0 && dstCols[col] > 0 && dstRows[row] > 0) {
                q.source = {sx, sy, srcCols[col], srcRows[row]};
                q.size = {dstCols[col], dstRows[row]};
                q.transform = nodeToWorld * Affine{1, 0, 0, 1, dx, dyTop};
                renderer.drawQuad(q);
            }
            sx += srcCols[col];
            dx += dstCols[col];
        }
        sy += srcRows[row];
    }
}

Widget* Widget::create() { return createNode<Widget>(); }

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

void Widget::setTouchEnabled(bool on) {
    if (on == m_touchEnabled) return;
    m_touchEnabled = on;
    if (on) {
        registerListener();
    } else if (m_listener) {
        Stage::instance().events().removeListener(m_listener.get());
        m_listening = false;
        setHighlighted(false);
    }
}

// The listener is built once and reused; m_listening keeps it from being added twice. Its lambdas
// hold a bare `this` and call virtual handlers, so a container's overrides are reached.
void Widget::registerListener() {
    if (m_listening) return;
    if (!m_listener) {
        m_listener.reset(TouchListener::create());
        m_listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
        m_listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
        m_listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
        m_listener->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
    }
    m_listener->setSwallowTouches(m_swallow);
    Stage::instance().events().addListener(m_listener.get(), this);
    m_listening = true;
}

void Widget::setSwallowTouches(bool on) {
    m_swallow = on;
    if (m_listener) m_listener->setSwallowTouches(on);
}

void Widget::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    // Cleared directly, not through setHighlighted(), so that onPressChanged() runs once for the
    // whole change.
    if (!on) m_highlighted = false;
    onPressChanged();
}

// Uses the same slot as addTouchEventListener(), so each replaces the other.
void Widget::addClickEventListener(std::function<void(Widget*)> callback) {
    m_callback = [cb = std::move(callback)](Widget* w, TouchPhase phase) {
        if (phase == TouchPhase::ended && cb) cb(w);
    };
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) registerListener();
}

// m_touchEnabled stays as it was, which lets the next onEnter() register again.
void Widget::cleanup() {
    Node::cleanup();  // drops the listener from the dispatcher
    m_listening = false;
    m_highlighted = false;
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The clip check starts at the parent, so a container's own clip does not limit touches on itself.
bool Widget::hitTest(Vec2 world) const {
    if (!isVisibleInTree()) return false;
    for (const Node* p = getParent(); p; p = p->getParent())
        if (auto* clip = dynamic_cast<const ClipArea*>(p); clip && !clip->clipContains(world)) return false;
    Vec2 local = convertToNodeSpace(world);
    Size s = getContentSize();
    Rect box(0, 0, s.width, s.height);
    if (m_minimumTouch.width > 0 || m_minimumTouch.height > 0) {
        Affine t = nodeToWorldTransform();
        auto grow = [](float& origin, float& length, float wanted) {
            if (wanted <= length) return;
            origin -= (wanted - length) / 2;
            length = wanted;
        };
        // The lengths of the transformed axes are the world scales. At scale 0.5, a 40-wide box
        // with a 44-point minimum needs 88 local units, so it spans -24 to 64. A zero scale skips
        // the division.
        float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
        if (sx > 0) grow(box.origin.x, box.size.width, m_minimumTouch.width / sx);
        if (sy > 0) grow(box.origin.y, box.size.height, m_minimumTouch.height / sy);
    }
    return box.containsPoint(local);
}

void Widget::setContentSize(Size size) {
    m_customSize = true;
    Node::setContentSize(size);
}

void Widget::adaptSize(Size pictureSize) {
    // Goes past Widget::setContentSize(), which would mark the size as custom and stop later
    // pictures from setting it.
    if (!m_customSize) Node::setContentSize(pictureSize);
}

void Widget::setHighlighted(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    onPressChanged();
}

void Widget::cancelPress() {
    // Holds until the next touchBegan(), so later moves cannot highlight the widget again.
    m_pressDropped = true;
    setHighlighted(false);
}

void Widget::emit(TouchPhase phase) {
    if (!m_callback) return;
    RefPtr<Widget> keep(this);  // the callback may remove this widget
    // Runs a copy, since the callback may replace m_callback while it is executing.
    TouchCallback callback = m_callback;
    callback(this, phase);
}

void Widget::propagate(TouchPhase phase, Touch* touch) {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) w->interceptTouch(phase, this, touch);
}

bool Widget::touchBegan(Touch* touch) {
    if (!m_enabled || !isRunning() || !hitTest(touch->getLocation())) return false;
    // Must precede propagate(), or a drop requested by an ancestor during `began` would be lost.
    m_pressDropped = false;
    setHighlighted(true);
    propagate(TouchPhase::began, touch);
    emit(TouchPhase::began);
    return true;
}

void Widget::touchMoved(Touch* touch) {
    propagate(TouchPhase::moved, touch);
    if (!m_pressDropped) setHighlighted(m_enabled && hitTest(touch->getLocation()));
    emit(TouchPhase::moved);
}

void Widget::touchEnded(Touch* touch) {
    // Decided before propagate(), so whatever a container does on `ended`, such as moving its
    // content, cannot change the result.
    bool over = !m_pressDropped && m_enabled && hitTest(touch->getLocation());
    setHighlighted(false);
    propagate(TouchPhase::ended, touch);
    emit(over ? TouchPhase::ended : TouchPhase::cancelled);
}

void Widget::touchCancelled(Touch* touch) {
    setHighlighted(false);
    propagate(TouchPhase::cancelled, touch);
    emit(TouchPhase::cancelled);
}

}  // namespace eng
