// A panel: a box of a given size that holds other widgets, with an optional
// solid background and an optional clip to its box (children with a negative
// z-order are drawn before the clip opens). Touch is off by default; switched
// on, the panel claims and swallows every touch on its box, so nothing behind
// it is touched.
#pragma once

#include "engine/ui/ClipScope.h"
#include "engine/ui/Widget.h"

namespace eng {

class Panel : public Widget, public ClipArea {
 public:
    static Panel* create();
    static Panel* create(Size size);
    bool init() override;

    // Setting a colour switches the solid background on; its alpha is the background opacity.
    void setBackGroundColor(Color3B color);
    void setBackGroundColorOpacity(uint8_t opacity) { m_bgOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return m_bgOpacity; }
    Color3B getBackGroundColor() const { return m_bg; }
    void setBackGroundColorEnabled(bool on) { m_bgOn = on; }

    void setClippingEnabled(bool on);
    bool isClippingEnabled() const { return m_clip; }
    // Design-space box the panel clips to.
    Rect clipRect() const;
    bool clipContains(Vec2 world) const override;

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    Color3B m_bg{0, 0, 0};
    uint8_t m_bgOpacity = 255;
    bool m_bgOn = false;
    bool m_clip = false;
    ClipScope m_scope;
};

}  // namespace eng
