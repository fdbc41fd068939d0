/*
 * Shows the results of a won level over the play screen and offers a reward video. Creation counts
 * the win, builds the screen from its scene file, then picks one of three layouts: the large
 * offer, the small video button, or neither. Leaving the large offer falls back to one of the
 * other two. Pointers to parts are null whenever the part is absent, and the methods rely on that
 * to ignore repeated or late calls. Video results come back through a notification matched by its
 * sender.
 */
#include "selection/ResultsLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/Achievements.h"
#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "app/PlayScreen.h"
#include "app/StoredKeys.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "kit/Kit.h"
#include "levels/LevelFiles.h"
#include "levels/LevelSets.h"
#include "platform/SDKUtil.h"
#include "scenery/FatFish.h"

using namespace eng;

namespace {
constexpr const char* kSceneFile = "CSBs/OverScene.csb";
constexpr const char* kOfferPicture = "CSBs/CSBResouse/GameResouce/videoButton.png";
constexpr int kRootZ = 100;
constexpr int kStarZ = 100;
// The fish and the star are both children of the scene root, so one less than the star puts the
// fish behind it.
constexpr int kFishZ = 99;
constexpr int kDialogZ = zorder::kDialog;
constexpr int kReplayBubblesZ = zorder::kBubbles;
// The three offer parts stack just below one another: the dimming panel, then the glow, then the
// button on top.
constexpr int kOfferPanelZ = zorder::kVideoOffer - 2;
constexpr int kOfferGlowZ = zorder::kVideoOffer - 1;
constexpr int kOfferButtonZ = zorder::kVideoOffer;
constexpr float kOfferMove = 0.2f;

// A video is offered only if one is loaded for that placement and the main ad switch is on.
bool videoReady(RewardADType type) {
    SDKUtil* sdk = SDKUtil::getInstance();
    return sdk->hasRewardAD(type) && sdk->isOpen(SwitchType::mainAd);
}

void addShine(Node* to, Size centredIn) {
    if (auto* shine = SkeletonAnimation::createWithFile("skeleton.json", "skeleton.atlas", 1.0f)) {
        shine->setPosition(centredIn.width / 2, centredIn.height / 2);
        shine->setAnimation(0, "animation", true);
        to->addChild(shine);
    }
}

std::string percentText(int completed) {
    char text[32];
    // Dividing by a double keeps the fraction: with 80 levels a set, 30 done reads 37.5%.
    std::snprintf(text, sizeof text, "%0.1f%%", (completed * 100) / static_cast<double>(levelfile::kLevelsPerSet));
    return text;
}
}  // namespace

ResultsLayer* ResultsLayer::createWithLevel(const std::string& setName) {
    return makeNode<ResultsLayer>([&](ResultsLayer* o) { return o->initWithLevel(setName); });
}

// The observer's callback captures this layer, so it must not outlive it.
ResultsLayer::~ResultsLayer() { NotificationCenter::instance().removeObserver(this, "RewardADCallBack"); }

bool ResultsLayer::initWithLevel(const std::string& setName) {
    // Counted only once the layer can be shown.
    if (!BaseLayer::init()) return false;
    saved::Batch batch;  // the count and any star achievement reached here
    // Absent (-1) until home first stores 0; a game started straight into a level never saw home.
    int winNum = std::max(saved::get(keys::winNum), 0) + 1;
    saved::set(keys::winNum, winNum);
    m_setName = setName;
    m_busy = false;
    // Lets the fade in onReplay reach the children, not just the layer itself.
    setCascadeOpacityEnabled(true);
    NotificationCenter::instance().addObserver(this, "RewardADCallBack", [this](Ref* sender) { videoSuccess(sender); });

    // A broken scene file leaves the layer bare, but the win is still counted and announced.
    int stars = saved::getInt(keys::starNumber.name, 1);
    if (buildScreen()) {
        if (stars >= kOfferStars && videoReady(RewardADType::over1)) {
            showLargeOffer();
        } else {
            if (stars >= kOfferStars) {
                m_replayButton->setVisible(true);
                m_nextButton->setVisible(true);
            }
            if (videoReady(RewardADType::over2))
                showSmallVideoButton();
            else
                collapseButtons();
        }
    }
    if (stars >= kOfferStars) requestInterstitial();

    for (const std::string& id : achievements::reachStarsByTotal()) announce(id);
    return true;
}

// buildScreen hides the star when the set is complete, so it is shown again for the announcement.
void ResultsLayer::announce(const std::string& id) {
    if (m_fatFish) m_fatFish->setVisible(true);
    if (m_star) m_star->setVisible(true);
    showMissionComplete(id);
}

// All or nothing: if any needed node is missing, the button and percent pointers go back to null
// and the star and fish are never set, so the null checks elsewhere hold. The loaded root is not
// removed in that case.
bool ResultsLayer::buildScreen() {
    Size v = Stage::instance().getVisibleSize();
    m_rootNode = kit::loadScene(this, kSceneFile, kRootZ, kit::Fit::byHeight, [v](Timeline& t) {
                     t.gotoFrameAndPlay(0, static_cast<int>(v.height / 2), true);
                 }).root;
    if (!m_rootNode) return false;

    Node* star = m_rootNode->getChildByName("Star02_4");
    m_percent = kit::child<BitmapText>(m_rootNode, "BitmapFontLabel_2");
    m_replayButton = kit::child<Button>(m_rootNode, "Button_1");
    m_nextButton = kit::child<Button>(m_rootNode, "Button_2");
    m_videoButton = kit::child<Button>(m_rootNode, "Button_1_0");
    if (!star || !m_percent || !m_replayButton || !m_nextButton || !m_videoButton) {
        log("%s: a node the results need is missing", kSceneFile);
        m_percent = nullptr;
        m_replayButton = m_nextButton = m_videoButton = nullptr;
        return false;
    }

    m_star = star;
    m_star->setLocalZOrder(kStarZ);
    m_fatFish = FatFish::create();
    m_fatFish->setPosition(m_star->getPosition() + Vec2{-10, 0});
    m_rootNode->addChild(m_fatFish, kFishZ);

    kit::onRelease(m_replayButton, [this] { onReplay(); });
    // Stays hidden until initWithLevel or dismissLargeOffer decides whether a small video can be
    // offered.
    m_videoButton->setVisible(false);

    int completed = saved::getInt(keys::setProgressKey(m_setName), 0);
    m_percent->setString(percentText(completed));
    playIfSoundOn(&AudioPlayer::playJellyFishSound);
    // A complete set gives up the star, the percentage and the caption, and plays a second sound
    // on top of the first.
    if (completed == levelfile::kLevelsPerSet) {
        m_star->setVisible(false);
        m_percent->setVisible(false);
        if (Node* caption = m_rootNode->getChildByName("caption")) caption->setVisible(false);
        playIfSoundOn(&AudioPlayer::playGetAchievementSound);
    }
    kit::onRelease(m_nextButton, [this] { onNext(); });
    return true;
}

// Reads the stored count, so it must run after initWithLevel has saved this win. While hasRated is
// 0, wins 5, 10 and 15 ask for an ad and win 20 does not; once it is set, win 20 does too.
void ResultsLayer::requestInterstitial() {
    // Wins on multiples of 20 are kept free of ads until the player has rated the game.
    int winNum = saved::get(keys::winNum);
    if (!saved::get(keys::hasRated) && winNum % 20 == 0 && winNum >= 1) return;
    if (winNum % 5 == 0) SDKUtil::getInstance()->addInterstitialEvent(InterstitialType::over);
}

void ResultsLayer::showSmallVideoButton() {
    if (!m_videoButton) return;
    m_videoButton->setVisible(true);
    m_videoButton->setEnabled(true);
    addShine(m_videoButton, m_videoButton->getContentSize());
    kit::onRelease(m_videoButton, [this] { onSmallVideo(); });
}

// Drops the video button and moves the other two right by half its width plus 20: a width of 200
// moves them by 120. Clearing m_videoButton makes a second call do nothing, so the shift cannot be
// applied twice.
void ResultsLayer::collapseButtons() {
    if (!m_videoButton) return;
    float shift = m_videoButton->getContentSize().width / 2 + 20;
    for (Button* b : {m_replayButton, m_nextButton})
        if (b) b->setPositionX(b->getPositionX() + shift);
    m_videoButton->removeFromParent();
    m_videoButton = nullptr;
}

// Hides the ordinary buttons and slides a large video button in from the left over a dimmed panel.
// Every way out must show replay and next again, as onLargeVideo and dismissLargeOffer do.
void ResultsLayer::showLargeOffer() {
    for (Button* b : {m_replayButton, m_nextButton, m_videoButton})
        if (b) b->setVisible(false);
    Size v = Stage::instance().getWinSize();

    m_offerPanel = Panel::create(v);
    m_offerPanel->setBackGroundColor({0, 0, 0});
    m_offerPanel->setOpacity(0);
    m_offerPanel->setPosition(0, 0);
    // A tap on the panel dismisses the offer, so touches stay off until the slide has ended after
    // 0.2 seconds.
    m_offerPanel->setTouchEnabled(false);
    addChild(m_offerPanel, kOfferPanelZ);
    m_offerPanel->runAction(fadeTo(kOfferMove, 100));
    m_offerPanel->addTouchEventListener([this](Widget*, TouchPhase p) {
        if (p == TouchPhase::ended) dismissLargeOffer();
    });

    m_offerButton = Button::create(kOfferPicture);
    m_offerButton->setTouchEnabled(true);
    m_offerButton->setCascadeOpacityEnabled(true);
    addShine(m_offerButton, m_videoButton ? m_videoButton->getContentSize() : m_offerButton->getContentSize());
    Size b = m_offerButton->getContentSize();
    Vec2 start{-b.width / 2, v.height / 2};
    // On a screen 1280 high, a button 200 high comes to rest at 640 - 100 - 300 = 240.
    Vec2 target{v.width / 2, v.height / 2 - b.height / 2 - 300};
    m_offerButton->setPosition(start);
    addChild(m_offerButton, kOfferButtonZ);
    auto enablePanel = [this] {
        if (m_offerPanel) m_offerPanel->setTouchEnabled(true);
    };
    m_offerButton->runAction(sequence({moveTo(kOfferMove, target), callFunc(enablePanel)}));
    m_offerButton->runAction(repeatForever(
        sequence({delay(1.5f), scaleTo(0.2f, 1.04f), scaleTo(0.2f, 1.0f), scaleTo(0.2f, 1.04f), scaleTo(0.2f, 1.0f)})));
    m_offerButton->addTouchEventListener([this](Widget*, TouchPhase p) {
        if (p == TouchPhase::ended) onLargeVideo();
    });

    m_offerGlow = Sprite::create("guang.png");
    m_offerGlow->setScale(2);
    m_offerGlow->setPosition(start);
    addChild(m_offerGlow, kOfferGlowZ);
    // The glow takes the same path in the same time as the button, so the two move as one.
    m_offerGlow->runAction(sequence({moveTo(kOfferMove, target), callFunc(enablePanel)}));
    m_offerGlow->runAction(repeatForever(rotateBy(3.0f, 360)));
}

void ResultsLayer::removeLargeOffer() {
    // The list type is spelled out because the three pointers have different types and could not
    // be deduced as one.
    for (Node* n : std::initializer_list<Node*>{m_offerPanel, m_offerGlow, m_offerButton})
        if (n) n->removeFromParent();
    m_offerPanel = nullptr;
    m_offerGlow = nullptr;
    m_offerButton = nullptr;
}

// Taking the large offer also drops the small button, so the layer shows no further video
// afterwards. The offer is cleared before the ad starts, and the check at the top then ignores
// another tap.
void ResultsLayer::onLargeVideo() {
    if (!m_offerButton) return;
    removeLargeOffer();
    for (Button* b : {m_replayButton, m_nextButton})
        if (b) b->setVisible(true);
    collapseButtons();
    SDKUtil::getInstance()->playRewardAD(RewardADType::over1, this);
}

// Returns true when the back press was used up by closing the offer, and false when no offer was
// open, leaving the press to the caller.
bool ResultsLayer::closeByBack() {
    if (!m_offerPanel) return false;
    dismissLargeOffer();
    return true;
}

// Declining the large offer still leaves the small one, provided its own placement has a video
// ready now.
void ResultsLayer::dismissLargeOffer() {
    if (!m_offerPanel) return;
    for (Button* b : {m_replayButton, m_nextButton})
        if (b) b->setVisible(true);
    removeLargeOffer();
    if (videoReady(RewardADType::over2))
        showSmallVideoButton();
    else
        collapseButtons();
}

void ResultsLayer::onSmallVideo() {
    if (!m_videoButton) return;
    if (m_fatFish) m_fatFish->setVisible(true);
    if (m_star) m_star->setVisible(true);
    SDKUtil::getInstance()->playRewardAD(RewardADType::over2, this);
    collapseButtons();
}

// Fades the layer over one second and restarts the puzzle at two. m_busy blocks further taps in
// between, which would otherwise queue a second restart.
void ResultsLayer::onReplay() {
    if (m_busy) return;
    Node* host = getParent();
    if (!host) return;
    SDKUtil::getInstance()->showExcitationInterstitial(InterstitialType::rewardedRestart);
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    WeakPtr<Node> bubbles;
    if (auto* p = ParticleSystem::create("dapaopao.plist")) {
        p->setPosition(400, 200);
        host->addChild(p, kReplayBubblesZ);
        bubbles.reset(p);
    }
    runAction(fadeOut(1.0f));
    m_busy = true;

    WeakPtr<ResultsLayer> self(this);
    // The sequence runs on the host because it must outlast this layer: the layer goes at 2
    // seconds, the bubbles at 12. As the host owns the action, the plain host pointer lasts long
    // enough, while the layer and the bubbles may vanish earlier and are held weakly.
    host->runAction(sequence({delay(2.0f), callFunc([self, host] {
                                  if (ResultsLayer* layer = self.get()) {
                                      layer->m_busy = false;
                                      layer->removeFromParent();
                                  }
                                  if (auto* game = dynamic_cast<PlayScreen*>(host)) game->rePlay();
                              }),
                              delay(10.0f), callFunc([bubbles] {
                                  if (Node* p = bubbles.get()) p->removeFromParent();
                              })}));
}

void ResultsLayer::onNext() {
    SDKUtil::getInstance()->showExcitationInterstitial(InterstitialType::rewardedLevel);
    // Any level but the set's last leads to the following one: with 80 levels, 12 goes to 13 and
    // 80 goes to the list.
    if (m_level != levelfile::kLevelsPerSet) {
        goToNextMission();
        return;
    }
    // A finished set goes back to the list of its own group.
    navigation::goLevelChoice(levelfile::isDeepSet(m_setName));
}

// The element lists are indexed by level number itself, so level 13 is entry 13. Past the end of
// the list nothing happens, and a level with its board or pieces missing is logged and leaves the
// results up.
void ResultsLayer::goToNextMission() {
    int next = m_level + 1;
    // Like the level grid: where a file holds a level twice, the last one counts.
    levelfile::SetElements set = levelfile::openSet(m_setName);
    if (next < 1 || next >= static_cast<int>(set.board.size())) return;
    const tinyxml2::XMLElement* board = set.board[static_cast<size_t>(next)];
    const tinyxml2::XMLElement* pieces = set.pieces[static_cast<size_t>(next)];
    if (!board || !pieces) {
        log("OverScene: %s has no level %d", m_setName.c_str(), next);
        return;
    }
    navigation::goLevel({m_setName, next, {board, pieces}});
}

void ResultsLayer::videoSuccess(Ref* sender) {
    // The notification is shared, so each layer compares the sender with itself, the object it
    // passed to playRewardAD. Both the large and the small video end here.
    if (sender != this) return;  // another screen's video
    log("111111111111111");
    navigation::showHintsReceived(this, kDialogZ, 1, navigation::HintSource::video);
    SDKUtil::getInstance()->UMSaveProps("PointOut", saved::get(keys::pointOut), "reward", "");
}
