/*
 * Builds frame sequences from sprite frames or numbered pictures and plays them on a sprite as an
 * interval action. Animate takes its duration from the Animation, turns progress into a frame
 * index and touches the sprite only when that index changes. startWithTarget must come before
 * update, as it finds the sprite and records the picture to restore.
 */
#include "engine/fx/FrameAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames)
        if (f) a->m_frames.emplace_back(f);
    a->m_delay = std::max(0.0f, delayPerFrame);
    a->m_loops = std::max(1u, loops);
    a->autorelease();
    return a;
}

// The pattern is a printf format for one int: "coin%02d.png" from 1 to 3 asks for coin01.png to
// coin03.png. Pictures that fail to load are skipped, which shortens the sequence; null when none
// loads.
Animation* Animation::createWithPictures(const std::string& pattern, int first, int last, float delayPerFrame,
                                         unsigned loops) {
    std::vector<SpriteFrame*> frames;
    for (int i = first; i <= last; ++i) {
        char name[512];
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        if (Texture* t = Stage::instance().textures().addImage(name))
            frames.push_back(SpriteFrame::create(t, Rect({0, 0}, t->getContentSize())));
    }
    if (frames.empty()) return nullptr;
    return create(frames, delayPerFrame, loops);
}

Animate::Animate(Animation* animation)
    : IntervalAction(animation ? animation->getDuration() : 0), m_animation(animation) {}

Animate* animate(Animation* animation) { return makeAction<Animate>(animation); }

Action* Animate::clone() const { return makeAction<Animate>(m_animation.get()); }

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    // No index equals -1, so the first update always sets a frame.
    m_shown = -1;
    m_original.reset(nullptr);
    if (m_sprite && m_sprite->getTexture())
        m_original.reset(SpriteFrame::create(m_sprite->getTexture(), m_sprite->getTextureRect()));
}

void Animate::update(float progress) {
    if (!m_sprite || !m_animation || m_animation->frames().empty()) return;
    const auto& frames = m_animation->frames();
    // Loops are laid end to end: 4 frames played twice make 8 steps, so progress 0.625 gives index
    // 5, and 5 % 4 shows the second frame.
    int total = static_cast<int>(frames.size() * m_animation->getLoops());
    int index;
    if (progress >= 1.0f) {
        index = total - 1;
        if (m_animation->getRestoreOriginalFrame() && m_original) {
            m_sprite->setSpriteFrame(m_original.get());
            m_shown = -1;
            return;
        }
    } else {
        // A hair of slack: float frame times land just short of a frame's start.
        index = std::min(total - 1, static_cast<int>(std::floor(progress * static_cast<float>(total) + 1e-4f)));
    }
    if (index == m_shown) return;
    m_shown = index;
    m_sprite->setSpriteFrame(frames[static_cast<size_t>(index) % frames.size()].get());
}

}  // namespace eng
