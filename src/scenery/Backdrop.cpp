/*
 * Builds the sea backdrop and keeps fish crossing it. Init lays out the background and starts a
 * five-second timer; each tick may add one fish that swims across and removes itself. The sand and
 * scenery are children of the background picture, so they share its stretch and go with it when
 * the layout is made again, while the fish belong to the layer and carry on.
 */
#include "scenery/Backdrop.h"

#include "app/RandomStreams.h"
#include "engine/action/Actions.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"

using namespace eng;

namespace {
constexpr float kDesignHeight = 1280;

int drawBelow(int n) { return randomStreams::below(randomStreams::Stream::backdrop, n); }
}  // namespace

bool Backdrop::init() {
    if (!Layer::init()) return false;
    initScene();
    return true;
}

void Backdrop::initScene() {
    setCascadeOpacityEnabled(true);
    layOutBackdrop();
    schedule([this](float dt) { createFish(dt); }, 5.0f, "createFish");
}

void Backdrop::layOutBackdrop() {
    if (m_background) m_background->removeFromParent();
    Size win = Stage::instance().getWinSize();
    bool tall = win.height > kDesignHeight;
    Sprite* background = Sprite::create(tall ? "CSBs/CSBResouse/GameWater.png" : "CSBs/CSBResouse/GameBG.png");
    background->setPosition(win.width / 2, win.height / 2);
    // The picture is laid out for 800 by 1280: a window of 800 by 1600 stretches its height by
    // 1.25, and upright becomes 0.8 to cancel that for the children.
    background->setScale(win.width / 800, win.height / kDesignHeight);
    addChild(background);
    m_background = background;
    // Undoes the stretch of the water for what stands on the sea floor.
    float upright = kDesignHeight / win.height;
    if (tall) {
        Sprite* sand = Sprite::create("CSBs/CSBResouse/GameSand.png");
        sand->setAnchorPoint({0.5f, 0});
        sand->setPosition(400, 0);
        sand->setScaleY(upright);
        background->addChild(sand, 10);
    }

    if (Node* scenery = SceneFile::load("CSBs/ParentScene.csb")) {
        if (tall) scenery->setScaleY(upright);
        background->addChild(scenery, 20);
        if (Timeline* timeline = SceneFile::loadTimeline("CSBs/ParentScene.csb")) {
            scenery->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kSceneryLoopEnd, true);
        }
    }
}

void Backdrop::createFish(float) {
    // A draw of 0 to 99 passes from 51 up, so about 49 ticks in 100 send a fish.
    if (drawBelow(100) < 51) return;
    Size win = Stage::instance().getVisibleSize();
    Sprite* fish = nullptr;
    if (drawBelow(3) != 0) {
        fish = Sprite::create("fishFar.png");
    } else {
        fish = Sprite::create("fishClose.png");
        fish->setCascadeOpacityEnabled(true);
        fish->setOpacity(static_cast<uint8_t>(50 + drawBelow(100)));
    }
    // One draw sets depth, size and speed: 0 gives scale 0.1, a 2 second crossing and z-order 10;
    // 14 gives about 1.03, 16 seconds and z-order 24.
    int d = drawBelow(15);
    bool leftward = drawBelow(2) == 0;
    int half = static_cast<int>(win.height / 2);
    float y = static_cast<float>(half > 0 ? drawBelow(half) : 0);
    addChild(fish, 10 + d);
    fish->setScale(static_cast<float>(d / 15.0 + 0.1));
    if (d >= 10) fish->setOpacity(200);
    float w = fish->getContentSize().width;
    float seconds = static_cast<float>(d + 2);
    if (leftward) {
        // The fish starts and ends a full picture width outside the window, so it does not pop in
        // or out at the edge.
        fish->setFlippedX(true);
        fish->setPosition(win.width + w, y);
        fish->runAction(sequence({moveTo(seconds, {-w, y}), removeSelf()}));
    } else {
        fish->setPosition(-w, y);
        fish->runAction(sequence({moveTo(seconds, {win.width + w, y}), removeSelf()}));
    }
}
