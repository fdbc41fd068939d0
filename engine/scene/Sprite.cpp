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

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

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

void Sprite::setTexture(Texture* texture) {
    m_texture.reset(texture);
    m_rect = texture ? Rect({0, 0}, texture->getContentSize()) : Rect();
    setContentSize(m_rect.size);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(Stage::instance().spriteFrames().getSpriteFrameByName(frameName));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        setTexture(static_cast<Texture*>(nullptr));
        return;
    }
    m_texture.reset(frame->getTexture());
    m_rect = frame->getRect();
    setContentSize(frame->getOriginalSize());
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_texture) return;
    renderer.drawQuad({.texture = m_texture.get(),
                       .source = m_rect,
                       .size = getContentSize(),
                       .transform = nodeToWorld,
                       .tint = tint(),
                       .flipX = m_flipX,
                       .flipY = m_flipY,
                       .additive = m_additive});
}

Color4B Sprite::cascadedTint() const {
    Color3B c = getDisplayedColor();
    return {c.r, c.g, c.b, getDisplayedOpacity()};
}

}  // namespace eng
