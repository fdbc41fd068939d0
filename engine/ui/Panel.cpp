/*
 * Draws an optional tinted rectangle and opens an optional clip over the same box. The clip flag
 * governs both drawing and touch: draw pushes the clip rectangle, and clipContains answers the hit
 * tests of widgets further down the tree.
 */
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"

namespace eng {

Panel* Panel::create() { return createNode<Panel>(); }

Panel* Panel::create(Size size) {
    Panel* p = create();
    if (p) p->setContentSize(size);
    return p;
}

bool Panel::init() {
    if (!Widget::init()) return false;
    // Replaces the centre anchor that Widget::init sets.
    setAnchorPoint({0, 0});
    return true;
}

void Panel::setBackGroundColor(Color3B color) {
    m_bg = color;
    m_bgOn = true;
}

void Panel::setClippingEnabled(bool on) {
    m_clip = on;
    if (on) m_scope.attach(this);
}

Rect Panel::clipRect() const {
    Size s = getContentSize();
    return nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

bool Panel::clipContains(Vec2 world) const { return !m_clip || clipRect().containsPoint(world); }

void Panel::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Size s = getContentSize();
    // The clip is pushed only when the scope opens, with the matching pop handed over as its
    // callback, so pushes and pops stay paired.
    if (m_clip && m_scope.open(this, [](Renderer& r) { r.popClip(); }))
        renderer.pushClip(nodeToWorld.applyToRect({0, 0, s.width, s.height}));
    if (m_bgOn) {
        Color3B tint = getDisplayedColor();
        // The product is computed as int, so it can't overflow a byte: 200 tinted by 128 gives
        // 25600 / 255 = 100.
        auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
        Color4B fill{mul(m_bg.r, tint.r), mul(m_bg.g, tint.g), mul(m_bg.b, tint.b), mul(m_bgOpacity, getDisplayedOpacity())};
        if (fill.a > 0) renderer.drawRect(nodeToWorld, s, fill);
    }
}

}  // namespace eng
