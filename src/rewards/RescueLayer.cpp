/*
 * Plays the rescue scene as a chain of timed actions: a bubble trail with small fish, the fat fish
 * swimming in and being freed, its return with a box, the chest, and last the reward with an OK
 * button. Each stage starts the next from a callback, so a stage that ends without its callback
 * would leave the player without a button. The hint count shown comes from the Rescue passed in;
 * the code here displays it and does not add it to the stock. OK leads to the achievements screen.
 */
#include "rewards/RescueLayer.h"

#include <cstdio>

#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "app/RandomStreams.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "levels/LevelSets.h"
#include "platform/SDKUtil.h"
#include "scenery/FatFish.h"

using namespace eng;

namespace {
constexpr int kTrailZ = zorder::kEffects;
constexpr int kSparkZ = zorder::kEffects;
constexpr int kBoxZ = 100;
constexpr int kStarsZ = 100;
constexpr int kChestZ = 111;
constexpr int kRewardZ = 1000;
constexpr int kOkZ = 80;
constexpr int kTrailFish = 6;
constexpr float kTrailFishGap = 0.06f;
constexpr float kFishScale = 0.6f;
// The chest animation is drawn from its bottom centre and has no size of its own:
// the hints rise from its opening, this far above that point.
constexpr float kChestOpening = 120;
constexpr const char* kChest = "xiangzi";

int randomBelow(int n) { return randomStreams::below(randomStreams::Stream::backdrop, n); }

// May return null when the animation cannot be created; deliverBox and showReward both go on
// without a chest.
Node* makeChest() {
    ArmatureDataManager& data = ArmatureDataManager::instance();
    // Loaded by the loading screen; read now when that did not happen (a missing file is logged).
    std::string name = kChest;
    if (!data.getArmatureData(name)) data.addArmatureFileInfo(name + "0.png", name + "0.plist", name + ".ExportJson");
    Armature* chest = Armature::create(name);
    if (chest) chest->getAnimation().playWithIndex(0);
    return chest;
}

// Fades in, then rises a little.
Action* appear() { return sequence({fadeIn(0.5f), moveBy(0.5f, {0, 50})}); }
}  // namespace

RescueLayer* RescueLayer::createWithPointNum(int pointNum, const std::string& setName, const Rescue& rescue) {
    return makeNode<RescueLayer>(
        [&](RescueLayer* l) { return l->initWithPointNum(pointNum, setName, rescue); });
}

bool RescueLayer::initWithPointNum(int pointNum, const std::string& setName, const Rescue& rescue) {
    if (!Layer::init()) return false;
    m_pointNum = pointNum;
    m_setName = setName;
    // The number on show is rescue.hints; pointNum is merely kept.
    m_rewardCount = rescue.hints;
    m_reached = rescue.reached;
    initUi();
    return true;
}

void RescueLayer::initUi() {
    for (const std::string& id : m_reached) showMissionComplete(id);
    startTrail();
    // The fish are released one after another, 0.06 seconds apart, so all six are under way in
    // about 0.36 seconds while the trail is still crossing.
    runAction(repeat(sequence({callFunc([this] { addFish(); }), delay(kTrailFishGap)}), kTrailFish));
}

void RescueLayer::startTrail() {
    Size v = Stage::instance().getVisibleSize();
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    ParticleSystem* trail = ParticleSystem::create("dapaopao_1.plist");
    if (!trail) {
        // Without the particle file a plain one-second wait stands in for the trail's crossing, so
        // freeFish still runs and at the same moment.
        runAction(sequence({delay(1.0f), callFunc([this] { freeFish(); })}));
        return;
    }
    trail->setScale(0.3f);
    trail->setPosition(0, v.height / 2);
    addChild(trail, kTrailZ);
    // The trail carries the timing: freeFish is called when it reaches the right edge after one
    // second.
    trail->runAction(sequence({moveTo(1.0f, {v.width, v.height / 2}), callFunc([this, trail] {
                                   trail->removeFromParent();
                                   freeFish();
                               })}));
}

void RescueLayer::addFish() {
    Size v = Stage::instance().getVisibleSize();
    char picture[32];
    // Picks one of colorfish1.png to colorfish3.png.
    std::snprintf(picture, sizeof picture, "colorfish%d.png", randomBelow(3) + 1);
    Sprite* fish = Sprite::create(picture);
    addChild(fish, kTrailZ);
    fish->setRotation(-10);
    // Gives a scale of 0.3, 0.4 or 0.5.
    fish->setScale(static_cast<float>(randomBelow(3) + 3) / 10);
    // Starts beyond the left edge, at a height from 50 below the middle to 49 above it.
    fish->setPosition(-150, v.height / 2 - 50 + static_cast<float>(randomBelow(100)));
    fish->setAnchorPoint({1, 0.5f});
    playIfSoundOn(&AudioPlayer::playGetAchievementSound);

    // The four moves cancel out (-50, +50, +50, -50), so bobbing leaves the height unchanged. One
    // round takes half a second and two rounds fill the one-second crossing.
    Action* bob = repeat(sequence({moveBy(0.125f, {0, -50}), moveBy(0.125f, {0, 50}), moveBy(0.125f, {0, 50}),
                                   moveBy(0.125f, {0, -50})}),
                         2);
    Action* wiggle = repeat(sequence({rotateBy(0.1f, 20), rotateBy(0.1f, -20)}), 10);
    // The crossing goes from x = -150 to 150 past the right edge. The wiggle is the longest part,
    // with ten rounds of 0.2 seconds, and the fish is removed after the whole group.
    fish->runAction(sequence({spawn({bob, wiggle, moveBy(1.0f, {v.width + 300, 0})}), removeSelf()}));
}

void RescueLayer::freeFish() {
    Size v = Stage::instance().getVisibleSize();
    m_fish = FatFish::create();
    addChild(m_fish);
    // The body is drawn facing right, the way the fish swims in first.
    m_fish->body()->setScaleX(1);
    Size content = m_fish->getContentSize();
    Sprite* bubble = Sprite::create("CSBResouse/OverResouse/overpaopao.png");
    bubble->setPosition(content.width / 2, content.height / 2);
    bubble->setScale(1.2f);
    m_fish->addChild(bubble);
    m_fish->setScale(kFishScale);
    // The fish node has no size of its own: its bubble tells how far off-screen it starts.
    float w = content.width > 0 ? content.width : bubble->getContentSize().width * 1.2f * kFishScale;
    // Starts one width to the left of the window. When the node reports no width, a bubble 200
    // wide gives 200 * 1.2 * 0.6 = 144, so the fish begins at x = -144.
    m_fish->setPosition(-w, v.height / 2);

    FatFish* fish = m_fish;
    // The fish's whole journey, with deliverBox called about 8.5 seconds in: 3 to the middle, 1
    // waiting in the bubble, 1 out to the right, 0.5 off-screen and 3 back. It runs on the fish,
    // so removing the fish early would also stop the reward from coming.
    fish->runAction(sequence({
        moveTo(3.0f, {v.width / 2, v.height / 2}),
        delay(1.0f),
        callFunc([fish, bubble, content] {
            if (auto* sparks = ParticleSystem::create("loading_xing.plist")) {
                sparks->setPosition(content.width / 2, content.height / 2);
                fish->addChild(sparks, kSparkZ);
            }
            playIfSoundOn(&AudioPlayer::playGetPointOutSound);
            // The bubble pointer must not be used after this step, as the fish was its parent.
            bubble->removeFromParent();
        }),
        moveTo(1.0f, {v.width + 200, v.height / 2}),
        callFunc([fish] {
            Sprite* box = Sprite::create("goldBox.png");
            box->setPosition(-60, 170);
            // The box rides along as the fish's child; deliverBox finds it again by this tag.
            fish->addChild(box, kBoxZ, kBoxTag);
            // Only the body is mirrored, not the fish node, so the box keeps its side and its
            // picture is not flipped.
            fish->body()->setScaleX(-1);  // turned round, heading back
        }),
        delay(0.5f),
        moveTo(3.0f, {v.width / 2, v.height / 2}),
        callFunc([this] { deliverBox(); }),
        moveTo(1.0f, {-200, v.height / 2}),
    }));
}

// Swaps the carried box for the chest in the middle of the window while the fish swims on to the
// left.
void RescueLayer::deliverBox() {
    Size v = Stage::instance().getVisibleSize();
    if (m_fish) m_fish->removeChildByTag(kBoxTag);
    if (auto* stars = ParticleSystem::create("xingxingpaopao.plist")) {
        stars->setPosition(v.width / 2, v.height / 2 + 60);
        addChild(stars, kStarsZ);
    }
    m_chest = makeChest();
    if (m_chest) {
        m_chest->setScale(1);
        m_chest->setPosition(v.width / 2 + 50, v.height / 2 + 50);
        addChild(m_chest, kChestZ);
    }
    playIfSoundOn(&AudioPlayer::playFishGetBoxSound);
    // Runs on the layer, not on the chest, so the reward appears even when there is no chest.
    runAction(sequence({delay(1.0f), callFunc([this] { showReward(); })}));
}

void RescueLayer::showReward() {
    Size v = Stage::instance().getVisibleSize();
    // The same point where deliverBox puts the chest, so the reward has its usual place without
    // one.
    Vec2 at{v.width / 2 + 50, v.height / 2 + 50};
    float top = kChestOpening;
    if (m_chest) {
        at = m_chest->getPosition();
        // A chest that does report a height replaces the fixed opening with half of it; 300 high
        // gives 150.
        if (m_chest->getContentSize().height > 0) top = m_chest->getContentSize().height / 2;
    }

    Sprite* icon = Sprite::create("CSBs/CSBResouse/GameResouce/PointOutButton.png");
    // With the fixed opening the icon starts 120 above the chest's point and the count 60 above
    // it; both then rise by 50, keeping their distance.
    icon->setPosition(at.x, at.y + top);
    icon->setOpacity(0);
    addChild(icon, kRewardZ);
    icon->runAction(appear());

    char count[16];
    // Sixteen characters hold the X, the longest int with its sign and the terminator.
    std::snprintf(count, sizeof count, "X%d", m_rewardCount);
    m_countText = BitmapText::create(count, "CSBs/CSBResouse/ShopResouce/xinxinhetishi.fnt");
    m_countText->setPosition(at.x, at.y + top - 60);
    m_countText->setOpacity(0);
    addChild(m_countText, kRewardZ);
    m_countText->runAction(appear());

    const char* ok = "CSBs/CSBResouse/OverResouse/ok.png";
    m_okButton = Button::create(ok, ok);
    m_okButton->setPosition(v.width / 2, v.height / 3);
    addChild(m_okButton, kOkZ);
    m_okButton->addTouchEventListener([this](Widget*, TouchPhase phase) {
        if (phase == TouchPhase::ended) openAchievements();
    });
}

void RescueLayer::openAchievements() {
    // A second tap during the change of scene must not open the achievements again.
    if (m_leaving) return;
    m_leaving = true;
    // The set decides where the achievements screen leads back to: the hard levels for a deep set,
    // the basic levels otherwise.
    navigation::goAchievements(levelfile::isDeepSet(m_setName) ? navigation::Back::hardLevels
                                                               : navigation::Back::basicLevels);
    navigation::forgetPlayScreen();
}
