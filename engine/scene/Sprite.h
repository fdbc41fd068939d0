// A picture on screen: a whole texture or a sprite frame. Its content size is
// the picture's; a missing picture gives an empty sprite (0 × 0) and a log line.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
 public:
    static Sprite* create();
    static Sprite* create(const std::string& pictureFile);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    bool initWithFile(const std::string& pictureFile);
    bool initWithSpriteFrameName(const std::string& frameName);

    void setTexture(const std::string& pictureFile);
    void setTexture(Texture* texture);
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    Texture* getTexture() const { return m_texture.get(); }
    Rect getTextureRect() const { return m_rect; }
    void setFlippedX(bool on) { m_flipX = on; }
    bool isFlippedX() const { return m_flipX; }
    void setFlippedY(bool on) { m_flipY = on; }
    bool isFlippedY() const { return m_flipY; }
    void setAdditiveBlend(bool on) { m_additive = on; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    // Most sprites show their own colour: no walk up the tree.
    Color4B tint() const {
        const Node* parent = getParent();
        if (parent && (parent->isCascadeColorEnabled() || parent->isCascadeOpacityEnabled())) return cascadedTint();
        Color3B c = getColor();
        return {c.r, c.g, c.b, getOpacity()};
    }
    Color4B cascadedTint() const;

    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_flipX = false, m_flipY = false, m_additive = false;
};

}  // namespace eng
