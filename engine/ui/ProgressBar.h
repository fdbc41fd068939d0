// Progress shown by a picture cut to a fraction of its width.
//   ProgressBar: the horizontal bar widget, filled from the left (or the right)
//     to `percent` of its width.
//   ProgressTimer: a sprite shown in part. Its bar type shows, on each axis whose
//     change rate is 1, `percentage` of the sprite, growing from the midpoint
//     (midpoint (0, 0.5) with change rate (1, 0) grows from the left edge); an
//     axis with change rate 0 stays whole.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace eng {

class ProgressBar : public Widget {
 public:
    enum class Direction { left, right };  // the edge it fills from

    static ProgressBar* create();
    static ProgressBar* create(const std::string& picture, float percent = 0, PictureKind kind = PictureKind::automatic);

    void loadTexture(const std::string& picture, PictureKind kind = PictureKind::automatic);
    // Held within 0 … 100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    RefPtr<SpriteFrame> m_frame;
    float m_percent = 0;
    Direction m_direction = Direction::left;
};

class ProgressTimer : public Node {
 public:
    enum class Type { bar };

    static ProgressTimer* create(Sprite* sprite);
    bool init() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    void setMidpoint(Vec2 midpoint) { m_midpoint = midpoint; }
    Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 rate) { m_rate = rate; }
    Vec2 getBarChangeRate() const { return m_rate; }
    // Held within 0 … 100.
    void setPercentage(float percent);
    float getPercentage() const { return m_percent; }
    // The part shown, in fractions of the sprite (origin bottom-left).
    Rect shownPart() const;

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    RefPtr<Sprite> m_sprite;  // drawn by the timer, not a child
    Type m_type = Type::bar;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1, 1};
    float m_percent = 0;
};

}  // namespace eng
