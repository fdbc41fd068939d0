// A picture on screen: a whole texture or a sprite frame. Its content size is
// the picture's; a missing picture gives an empty sprite (0 × 0) and a log line.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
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
    Rect getTextureRect() const { return m_quad.source; }
    void setFlippedX(bool on) { m_quad.flipX = on; }
    bool isFlippedX() const { return m_quad.flipX; }
    void setFlippedY(bool on) { m_quad.flipY = on; }
    bool isFlippedY() const { return m_quad.flipY; }
    void setAdditiveBlend(bool on) { m_quad.additive = on; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    void drawTinted(Renderer& renderer, const Affine& nodeToWorld, Color4B tint);
    [[gnu::noinline]] void drawCascaded(Renderer& renderer, const Affine& nodeToWorld);

    RefPtr<Texture> m_texture;
    // Picture, source and flips change rarely: a draw fills in only the rest.
    Quad m_quad;
};

}  // namespace eng
