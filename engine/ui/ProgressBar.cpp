/*
 * Shows progress by cutting a picture instead of squeezing it. Both classes reduce their
 * percentage to a rectangle of fractions, and drawPart applies that rectangle to the source pixels
 * and to the area on screen alike, so the visible part keeps its scale and place. ProgressBar cuts
 * along its width only, while ProgressTimer can cut on both axes around a midpoint.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Draws the part `shown` (fractions, origin bottom-left) of a picture that fills `size`.
void drawPart(Renderer& renderer, const Affine& nodeToWorld, Texture* texture, Rect source, Size size, Rect shown,
              Color4B tint) {
    // At 0 percent the part has no width, so nothing is drawn.
    if (!texture || shown.size.width <= 0 || shown.size.height <= 0) return;
    Quad q;
    q.texture = texture;
    // For a source 200 wide starting at x = 10, a part from 0.25 with width 0.5 reads 100 pixels
    // from x = 60.
    q.source = {source.minX() + shown.minX() * source.size.width,
                source.minY() + (1 - shown.maxY()) * source.size.height,  // picture rows run downwards
                shown.size.width * source.size.width, shown.size.height * source.size.height};
    q.size = {shown.size.width * size.width, shown.size.height * size.height};
    // The shift is applied in the node's own space, before nodeToWorld, so it follows the node's
    // rotation and scale. In a node 300 wide, a part starting at 0.25 is moved by 75.
    q.transform = nodeToWorld * Affine{1, 0, 0, 1, shown.minX() * size.width, shown.minY() * size.height};
    q.tint = tint;
    renderer.drawQuad(q);
}

}  // namespace

ProgressBar* ProgressBar::create() { return createNode<ProgressBar>(); }

ProgressBar* ProgressBar::create(const std::string& picture, float percent, PictureKind kind) {
    ProgressBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(picture, kind);
    bar->setPercent(percent);
    return bar;
}

void ProgressBar::loadTexture(const std::string& picture, PictureKind kind) {
    m_frame.reset(loadPicture(picture, kind));
    adaptSize(m_frame ? m_frame->getOriginalSize() : Size());
}

void ProgressBar::setPercent(float percent) { m_percent = std::clamp(percent, 0.0f, 100.0f); }

void ProgressBar::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_frame) return;
    float f = m_percent / 100;
    // At 30 percent, filling from the left shows 0 to 0.3 and filling from the right shows 0.7 to
    // 1.
    Rect shown = m_direction == Direction::left ? Rect(0, 0, f, 1) : Rect(1 - f, 0, f, 1);
    Color3B c = getDisplayedColor();
    drawPart(renderer, nodeToWorld, m_frame->getTexture(), m_frame->getRect(), getContentSize(), shown,
             {c.r, c.g, c.b, getDisplayedOpacity()});
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = createNode<ProgressTimer>();
    if (timer) timer->setSprite(sprite);
    return timer;
}

bool ProgressTimer::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite.reset(sprite);
    // The size is taken once, here; a later change of the sprite's size needs another setSprite
    // call.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) { m_percent = std::clamp(percent, 0.0f, 100.0f); }

Rect ProgressTimer::shownPart() const {
    float p = m_percent / 100;
    // A rate of 1 gives length p and a rate of 0 gives the whole axis; values between blend the
    // two. The hidden remainder is split by the midpoint: at 40 percent with midpoint 0.5, length
    // is 0.4 and the part starts at 0.5 * 0.6 = 0.3.
    auto axis = [p](float rate, float mid, float& from, float& length) {
        rate = std::clamp(rate, 0.0f, 1.0f);
        length = rate * p + (1 - rate);
        from = std::clamp(mid, 0.0f, 1.0f) * (1 - length);
    };
    Rect r;
    axis(m_rate.x, m_midpoint.x, r.origin.x, r.size.width);
    axis(m_rate.y, m_midpoint.y, r.origin.y, r.size.height);
    return r;
}

void ProgressTimer::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_sprite || !m_sprite->getTexture()) return;
    // The sprite isn't in the node tree, so its own colour and opacity have to be multiplied in
    // here.
    Color3B own = getDisplayedColor(), sprite = m_sprite->getColor();
    Color4B tint{static_cast<uint8_t>(own.r * sprite.r / 255), static_cast<uint8_t>(own.g * sprite.g / 255),
                 static_cast<uint8_t>(own.b * sprite.b / 255),
                 static_cast<uint8_t>(getDisplayedOpacity() * m_sprite->getOpacity() / 255)};
    drawPart(renderer, nodeToWorld, m_sprite->getTexture(), m_sprite->getTextureRect(), getContentSize(), shownPart(),
             tint);
}

}  // namespace eng
