/*
 * Builds the home screen and wires its buttons to the other screens. init() runs the base class
 * first, then initUi() loads the scene file and keeps its root and timeline; the later steps look
 * up their buttons by name under that root, so loading must come before them. The saved star count
 * decides which buttons look locked, and is read again on each touch that depends on it. Markers
 * for waiting rewards are worked out once, while the screen is built. The advert icon comes
 * separately, through hasURLCallBack.
 */
#include "home/HomeScene.h"

#include "app/Achievements.h"
#include "app/AudioPlayer.h"
#include "app/Calendar.h"
#include "app/DailyPuzzles.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/TextTable.h"
#include "engine/action/Actions.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "levels/LevelSets.h"
#include "platform/SDKUtil.h"

using namespace eng;

namespace {

constexpr const char* kRedDot = "tishiRed.png";
constexpr int kTimelineEnd = 480;
// The daily puzzles' button opens with the first puzzle.
constexpr int kFirstPuzzleStars = daily::kPuzzles[0].starsToOpen;

// Either enough stars or the saved flag opens the group, so a player with the flag gets in with
// any star count.
bool deepGroupOpen(int stars) { return stars >= levelfile::kDeepGroupStars || saved::get(keys::hasSenior); }

// Wait, grow, wiggle, settle back to the resting scale: a marker's call for attention.
Action* markerWiggle(float wait, float grown, float resting) {
    // Eight steps of 0.2 s follow the wait, so a wait of 5 s repeats every 6.6 s. The last turn
    // goes back to 0 and the last scale to the resting one, so each round starts from the same
    // pose.
    return repeatForever(sequence({delay(wait), scaleTo(0.2f, grown), rotateTo(0.2f, 20), rotateTo(0.2f, -20),
                                   rotateTo(0.2f, 20), rotateTo(0.2f, -20), rotateTo(0.2f, 20), rotateTo(0.2f, 0),
                                   scaleTo(0.2f, resting)}));
}

// One round takes a second and ends at scale 1, so it suits nodes that rest at that scale.
Action* pulse(float to) { return repeatForever(sequence({scaleTo(0.5f, to), scaleTo(0.5f, 1.0f)})); }

// A marker placed from the button's top-right corner.
void addMarker(Button* button, const std::string& picture, Vec2 fromTopRight, float resting, float wait, float grown) {
    // A button missing from the scene file simply gets no marker. Offsets are added to the
    // button's size, so {-20, -20} on a 100 by 100 button puts the marker at (80, 80).
    if (!button) return;
    Size b = button->getContentSize();
    Sprite* marker = Sprite::create(picture);
    marker->setPosition(b.width + fromTopRight.x, b.height + fromTopRight.y);
    marker->setScale(resting);
    button->addChild(marker);
    marker->runAction(markerWiggle(wait, grown, resting));
}

}  // namespace

Scene* HomeScene::createScene() {
    return Scene::createWith(create());
}

HomeScene* HomeScene::create() { return createNode<HomeScene>(); }

bool HomeScene::init() {
    if (!Backdrop::init()) return false;
    // A stored -1 becomes 0; other values are left alone.
    if (saved::get(keys::winNum) == -1) saved::set(keys::winNum, 0);
    initUi();
    // Without the scene file's root the screen counts as not created.
    return m_root != nullptr;
}

void HomeScene::initUi() {
    kit::onBackKey(this, [] {
        log("You pressed KEY_BACK");
        SDKUtil::getInstance()->gameOut();
    });

    if (AudioPlayer::instance->getMusicOn()) AudioPlayer::instance->playLevelBackgroundMusic();

    // The timeline is held on frame 0 here; dropIn() starts it once the root has landed.
    kit::LoadedScene scene =
        kit::loadScene(this, kSceneFile, 100, kit::Fit::toEdges, [](Timeline& t) { t.gotoFrameAndPause(0); });
    m_root = scene.root;
    m_timeline = scene.timeline;
    if (!m_root) return;

    // Stored before the address is requested, because hasURLCallBack needs it to place the icon.
    m_iconButton = button("Button_3");
    kit::onRelease(m_iconButton, [] { SDKUtil::getInstance()->onNativeIconAdClick(); });
    if (SDKUtil::getInstance()->isIncludeAd()) {
        SDKUtil::getInstance()->getNativeIconAdUrl(this, &HomeScene::hasURLCallBack);
    } else {
        log("getNativeIconAdUrl failed because isIncludeAd is false");
        if (m_iconButton) m_iconButton->removeFromParent();
        // Cleared along with the removal, so that later code does not use a node that is gone.
        m_iconButton = nullptr;
    }

    dropIn();
    addLightSweep(button("Button_2"));
    attachButtons();
    markWaitingRewards();
    if (SDKUtil::getInstance()->isOppoChannel()) addMoveGameButton();
}

void HomeScene::dropIn() {
    // Drop in from 150 above, then start the scene file's loop.
    m_root->setPositionY(m_root->getPositionY() + 150);
    m_root->setOpacity(0);
    // Fade and move run together for 1 s, and the move takes back exactly the 150 added above, so
    // the root ends where the scene file put it. The loop starts 0.1 s later.
    m_root->runAction(sequence({spawn({fadeIn(1.0f), moveBy(1.0f, {0, -150})}), delay(0.1f), callFunc([this] {
                                    if (m_timeline) m_timeline->gotoFrameAndPlay(0, kTimelineEnd, true);
                                })}));
    // Touches are held for the same second as the drop, while the buttons are still moving.
    kit::holdTouches(m_root, 1.0f);
}

// A glint that crosses the big play button every 2.5 s, clipped to its shape, and a flash over it.
void HomeScene::addLightSweep(Button* playButton) {
    if (!playButton) return;
    Size b = playButton->getContentSize();
    ClippingNode* clip = ClippingNode::create(Sprite::create("CSBs/CSBResouse/HomeResouse/StarButton.png"));
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    // The clip's origin lies at the button's centre, so the glint's path from -320 to 320 is
    // symmetrical about it.
    clip->setPosition(b.width / 2, b.height / 2);
    playButton->addChild(clip, 1000);

    Sprite* sweep = Sprite::create("guang_4.png");
    sweep->setPosition(-320, 0);
    sweep->setOpacity(200);
    clip->addChild(sweep, 1);
    // 0.5 s of crossing and 2 s of rest make a 2.5 s round; the jump back to -320 happens at its
    // end.
    sweep->runAction(repeatForever(sequence({moveTo(0.5f, {320, 0}), delay(2.0f), place({-320, 0})})));

    Sprite* flash = Sprite::create("liang.png");
    flash->setPosition(b.width / 2, b.height / 2);
    flash->setOpacity(0);
    playButton->addChild(flash, 1001);
    // 0.2 + 0.1 + 0.1 + 2.1 is also 2.5 s, so the flash keeps in step with the glint and peaks at
    // 0.3 s, while the glint is still crossing. Changing one duration means adjusting the other
    // sequence.
    flash->runAction(repeatForever(sequence({delay(0.2f), fadeIn(0.1f), fadeOut(0.1f), delay(2.1f)})));
}

void HomeScene::attachButtons() {
    // Used only for how the buttons look now; the touch handlers read the saved count afresh.
    int stars = saved::get(keys::starNumber);
    bool hardOpen = deepGroupOpen(stars);

    kit::onRelease(button("Button_2"), [this] { openLevels(false); });

    Button* hard = button("Button_2_0_0");
    if (hard && hardOpen) {
        hard->loadTextureNormal("CSBResouse/HomeResouse/HardButton.png");
        hard->loadTexturePressed("CSBResouse/HomeResouse/HardButton.png");
        if (Node* lock = hard->getChildByName("HomeLock_1")) lock->setVisible(false);
    }
    kit::onRelease(hard, [this] {
        int now = saved::get(keys::starNumber);
        if (!deepGroupOpen(now)) {
            // The number missing is above zero here, because a closed group means the count is
            // below the threshold.
            showStarsPrompt(levelfile::kDeepGroupStars - now, navigation::StarsPrompt::closeOnly);
        } else {
            openLevels(true);
        }
    });

    Button* daily = button("Button_2_0");
    // The locked look uses the same threshold as the handler below; keep the two together, or the
    // picture and the behaviour will disagree.
    if (daily && stars < kFirstPuzzleStars) {
        daily->loadTextureNormal("CSBs/CSBResouse/HomeResouse/DailyLock.png");
        daily->loadTexturePressed("CSBs/CSBResouse/HomeResouse/DailyLock.png");
        Size b = daily->getContentSize();
        Sprite* lock = Sprite::create("HomeLock.png");
        lock->setPosition(b.width / 2, b.height / 2);
        daily->addChild(lock);
    }
    kit::onRelease(daily, [this] {
        int now = saved::get(keys::starNumber);
        if (now >= kFirstPuzzleStars) {
            navigation::goDailyPuzzles();
        } else {
            showStarsPrompt(kFirstPuzzleStars - now, navigation::StarsPrompt::secondClose);
        }
    });

    kit::onRelease(button("Button_2_0_4"), navigation::goSignIn);

    kit::onRelease(button("Button_1"), [] { navigation::goAchievements(navigation::Back::home); });

    Button* shop = button("Button_2_0_3");
    // Makes the button visible whatever state the scene file gives it.
    if (shop) shop->setVisible(true);
    kit::onRelease(shop, navigation::goShop);

    kit::onRelease(button("Button_2_0_1"), [this] {
        navigation::openSettings(this, kDialogZ);
    });

    if (Button* rating = button("Button_2_0_2")) rating->setVisible(false);  // never shown
}

// Each marker gets its own wait (5, 25, 29 or 19 s), so they do not all wiggle in the same rhythm.
// The markers are not taken away here once a reward is collected.
void HomeScene::markWaitingRewards() {
    Calendar* tool = Calendar::getInstance();
    int stars = saved::get(keys::starNumber);

    if (tool->isDailyReady()) addMarker(button("Button_2_0_4"), kRedDot, {-20, -20}, 0.7f, 5, 1.0f);

    bool puzzleWaits = false;
    // One puzzle that is both opened by the star count and ready is enough; the button gets a
    // single marker however many wait.
    for (int k = 0; k < static_cast<int>(daily::kPuzzles.size()); ++k)
        if (stars >= daily::kPuzzles[static_cast<size_t>(k)].starsToOpen && tool->isPuzzleReady(k)) puzzleWaits = true;
    if (Button* daily = button("Button_2_0"); daily && puzzleWaits) {
        addMarker(daily, "CSBs/CSBResouse/GameResouce/PointOutButton.png", {-40, 0}, 0.5f, 25, 0.6f);
        // The marker is a child of the button, so it grows and shrinks with this pulse on top of
        // its own wiggle.
        daily->runAction(pulse(1.1f));
    }

    // Depends only on the group being open, not on any reward.
    if (deepGroupOpen(stars))
        addMarker(button("Button_2_0_0"), kRedDot, {-40, 0}, 1.0f, 29, 1.5f);

    if (Button* trophies = button("Button_1"); trophies && achievements::hasPendingClaim()) {
        addMarker(trophies, kRedDot, {-10, 0}, 0.7f, 19, 1.0f);
        trophies->runAction(pulse(1.2f));
    }
}

void HomeScene::addMoveGameButton() {
    m_moveGameButton = Button::create("movegame.png");
    m_moveGameButton->setPosition(680, 380 + kit::edgeShift(m_root, 380));
    m_root->addChild(m_moveGameButton);
    // One round lasts 11.4 s, a 10 s wait and seven steps of 0.2 s, and ends at angle 0, so the
    // next one starts upright.
    m_moveGameButton->runAction(repeatForever(sequence({delay(10), scaleTo(0.2f, 1.0f), rotateTo(0.2f, 10),
                                                        rotateTo(0.2f, -10), rotateTo(0.2f, 20), rotateTo(0.2f, -10),
                                                        rotateTo(0.2f, 10), rotateTo(0.2f, 0)})));
    m_moveGameButton->runAction(pulse(1.1f));
    kit::onRelease(m_moveGameButton, [] {
        log("moveGame");
        SDKUtil::getInstance()->moveGame();
    });
}

void HomeScene::openLevels(bool hard) {
    navigation::goLevelChoice(hard);
}

void HomeScene::showStarsPrompt(int missing, navigation::StarsPrompt buttons) {
    navigation::showStarsNeeded(this, kDialogZ, missing, buttons);
}

// Looks under the loaded root, so it is of use only after initUi() has set m_root. Callers that
// use the result directly test it for null first.
Button* HomeScene::button(const char* name) const {
    return kit::child<Button>(m_root, name);
}

// Takes the path of the icon's picture file. Each check returns before anything is added to the
// button, so the advert is reported as shown only once its icon is in place.
void HomeScene::hasURLCallBack(const std::string& path) {
    log("get into hasURLCallBack");
    if (path.empty()) return;
    log("str is not null");
    log("the path of NativeIcon: %s", path.c_str());
    if (!Files::instance().exists(path)) {
        log("the file of NativeIcon doesn't exist!");
        return;
    }
    // Null when the build has no adverts or the scene file has no such button.
    if (!m_iconButton) return;
    Sprite* icon = Sprite::create(path);
    if (!icon->getTexture()) {  // a file that is no picture: nothing shown, so nothing to report
        log("the file of NativeIcon is not a picture!");
        return;
    }
    Size b = m_iconButton->getContentSize();
    icon->setPosition(b.width / 2, b.height / 2);
    // The icon takes the button's size, whatever the size of its picture.
    icon->setContentSize(b);
    m_iconButton->addChild(icon);
    SDKUtil::getInstance()->onNativeIconAdShow();
    log("web image has already created");

    Sprite* banner = Sprite::create("maybeLike.png");
    // Beside the icon rather than above it: above, short windows cut it off at the top edge.
    banner->setAnchorPoint({0, 0.5f});
    // With the anchor at the middle of its left edge, the banner starts 6 points right of the
    // button: for a 100 by 100 button at (106, 75).
    banner->setPosition(b.width + 6, b.height * 0.75f);
    m_iconButton->addChild(banner);
    Text* words = Text::create(texttable::get("UI.xml", "maybeLike"), "CSBs/jianti.TTF", 30);
    words->enableOutline({114, 60, 73, 255}, 3);
    Size r = banner->getContentSize();
    words->setPosition(r.width / 2, r.height / 2 + 1);
    // Keeps 18 points free on each side and only ever shrinks the text. On a banner 200 wide the
    // limit is 164, so words 205 wide are scaled to 0.8.
    if (words->getContentSize().width > r.width - 36) words->setScale((r.width - 36) / words->getContentSize().width);
    banner->addChild(words);
    log("maybeLike has already created");
}

