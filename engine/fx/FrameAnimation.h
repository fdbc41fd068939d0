// Frame animations: a list of pictures shown one after the other on a sprite.
//
//   Animation* hand = Animation::createWithPictures("hand/hand00%d.png", 1, 3, 0.3f);
//   sprite->runAction(sequence({fadeIn(0.15f), animate(hand), fadeOut(0.15f)}));
//
// Frame i shows from i × delay to (i + 1) × delay; the animation lasts
// frames × delay × loops and leaves the last frame shown (or, with
// restoreOriginalFrame, the picture the sprite had before).
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite;

class Animation : public Ref {
 public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops = 1);
    // Pictures named by a printf pattern with one %d, for first … last; missing
    // pictures are left out (logged by the texture cache). Null when none loads.
    static Animation* createWithPictures(const std::string& pattern, int first, int last, float delayPerFrame,
                                         unsigned loops = 1);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    unsigned getLoops() const { return m_loops; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size() * m_loops); }
    void setRestoreOriginalFrame(bool on) { m_restore = on; }
    bool getRestoreOriginalFrame() const { return m_restore; }

 private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delay = 0;
    unsigned m_loops = 1;
    bool m_restore = false;
};

// Plays an animation on the sprite it runs on (on any other node it only takes its time).
class Animate : public IntervalAction {
 public:
    explicit Animate(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;
    // The index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return m_shown; }

 private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_original;
    Sprite* m_sprite = nullptr;
    int m_shown = -1;
};

Animate* animate(Animation* animation);

}  // namespace eng
