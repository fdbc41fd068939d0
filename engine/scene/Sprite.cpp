/*
 * Keeps one quad per sprite and submits it to the renderer. Setters store the picture, its source
 * rectangle and the content size; draw() fills in the size, transform and tint. Setters taking a
 * name look it up in the stage's caches and pass on the result, where null means an empty sprite
 * that draw() skips.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::create(const std::string& pictureFile) {
    Sprite* s = create();
    if (s) s->setTexture(pictureFile);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(frameName);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

// Pictures are placed by their centre: an unscaled 100 × 60 sprite at (200, 300) spans x 150 to
// 250 and y 270 to 330.
bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

// Fails only when init() does; a missing picture still returns true.
bool Sprite::initWithFile(const std::string& pictureFile) {
    if (!init()) return false;
    setTexture(pictureFile);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    setSpriteFrame(frameName);
    return true;
}

void Sprite::setTexture(const std::string& pictureFile) { setTexture(Stage::instance().textures().addImage(pictureFile)); }

// Overwrites the content size, so a custom size must be set afterwards. Flips and blending are
// kept.
void Sprite::setTexture(Texture* texture) {
    m_texture.reset(texture);
    m_quad.texture = texture;
    m_quad.source = texture ? Rect({0, 0}, texture->getContentSize()) : Rect();
    setContentSize(m_quad.source.size);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(Stage::instance().spriteFrames().getSpriteFrameByName(frameName));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        setTexture(static_cast<Texture*>(nullptr));
        return;
    }
    // The frame itself is not retained: the sprite holds its texture and copies its rectangle, so
    // it still draws after the frame cache is emptied.
    m_texture.reset(frame->getTexture());
    m_quad.texture = m_texture.get();
    m_quad.source = frame->getRect();
    setContentSize(frame->getOriginalSize());
}

inline void Sprite::drawTinted(Renderer& renderer, const Affine& nodeToWorld, Color4B tint) {
    m_quad.size = getContentSize();
    m_quad.transform = nodeToWorld;
    m_quad.tint = tint;
    renderer.drawQuad(m_quad);
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_texture) return;
    const Node* parent = getParent();
    // Checking the direct parent is enough: displayed values differ from the sprite's own only
    // when that parent cascades.
    if (parent && (parent->isCascadeColorEnabled() || parent->isCascadeOpacityEnabled())) {
        drawCascaded(renderer, nodeToWorld);
        return;
    }
    Color3B c = getColor();  // most sprites: their own colour, no walk up the tree
    drawTinted(renderer, nodeToWorld, {c.r, c.g, c.b, getOpacity()});
}

// With opacity 128 under a cascading parent displayed at 128, the tint's alpha is about 64.
void Sprite::drawCascaded(Renderer& renderer, const Affine& nodeToWorld) {
    Color3B c = getDisplayedColor();
    drawTinted(renderer, nodeToWorld, {c.r, c.g, c.b, getDisplayedOpacity()});
}

}  // namespace eng
