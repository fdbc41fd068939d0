/*
 * Runs the play screen around one Board: the curtains, the controls, the title, the hint stock and
 * the ways out. Two things start together in initWithLevel: the curtains slide in, after which the
 * controls and the board are built behind them, and a scheduled task requests textures one by one.
 * The last texture to arrive sends the curtains back out. The static _gameScene names the screen
 * being shown, and m_isWin silences the buttons between a win and rePlay.
 */
#include "puzzle/GameScene.h"

#include <cmath>
#include <cstdio>

#include "app/AssetTables.h"
#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/TextTable.h"
#include "app/VideoOffer.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/fx/FrameAnimation.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "levels/LevelSets.h"
#include "platform/SDKUtil.h"
#include "puzzle/Board.h"

using namespace eng;

GameScene* GameScene::_gameScene = nullptr;

namespace {
constexpr int kRootZ = 100;
constexpr int kBoardZ = 1000;
constexpr int kReplayBoardZ = 100;
constexpr int kTitleZ = 2000;
constexpr int kDialogZ = zorder::kDialog;
constexpr int kCurtainZ = zorder::kDialog + 1;
constexpr int kShopZ = zorder::kShop;

std::string number(int n) { return std::to_string(n); }
}  // namespace

Scene* GameScene::createScene(const levelfile::LevelRef& level, const std::optional<DailyRun>& daily) {
    GameScene* layer = createWithLevel(level, daily);
    if (!layer) return nullptr;
    layer->setCascadeOpacityEnabled(true);
    return Scene::createWith(layer);
}

GameScene* GameScene::createWithLevel(const levelfile::LevelRef& level, const std::optional<DailyRun>& daily) {
    return makeNode<GameScene>([&](GameScene* g) { return g->initWithLevel(level, daily); });
}

bool GameScene::initWithLevel(const levelfile::LevelRef& level, const std::optional<DailyRun>& daily) {
    if (!Backdrop::init()) return false;
    m_level = level.level;
    // These point into the level's XML document, which is not owned here. It has to stay loaded as
    // long as the screen does, because rePlay builds a new board from the same elements.
    m_boardElement = level.elements.board;
    m_piecesElement = level.elements.pieces;
    // A daily run replaces the set name, which then serves for the reports, the board and the
    // title text alike.
    m_setName = daily ? daily->name : level.set;
    m_isDaily = daily.has_value();
    m_dailyKey = daily ? daily->dayKey() : "";
    m_isWin = false;
    SDKUtil::getInstance()->startLevel(m_setName, m_level);
    m_requestCount = m_loadCount = 0;
    preloadInit();
    preloadImages(true);
    _gameScene = this;
    if (AudioPlayer::instance->getMusicOn()) AudioPlayer::instance->playGameBackgroundMusic();

    kit::onBackKey(this, [this] { leaveToSelection(); });

    setCascadeOpacityEnabled(true);
    NotificationCenter::instance().addObserver(this, "RewardADCallBack", [this](Ref* sender) { videoSuccess(sender); });
    NotificationCenter::instance().addObserver(this, kHintStockChanged, [this](Ref*) {
        // The stock can change before LoadCsdFile has found the number, hence the null test.
        if (_gameScene != this || !m_pointNum) return;  // only the screen being shown
        log("TextBMFont----->%d", 0);
        refreshPointNum();
    });
    schedule([this](float dt) { loadImage(dt); }, 0, "loadImage");
    return true;
}

GameScene::~GameScene() {
    // Cleared only if it still names this screen: the next one may have registered itself before
    // this one is destroyed, and its entry must survive. onExit applies the same test.
    if (_gameScene == this) _gameScene = nullptr;
}

void GameScene::onExit() {
    Backdrop::onExit();
    if (_gameScene == this) _gameScene = nullptr;
}

void GameScene::preloadInit() {
    m_loadLeft = Sprite::create("LoadLeft.png");
    // Anchored at its right edge and placed at x 0, the left curtain waits just outside the
    // window; the right one mirrors this at the far side.
    m_loadLeft->setAnchorPoint({1, 1});
    addChild(m_loadLeft, kCurtainZ);
    m_loadRight = Sprite::create("LoadRight.png");
    m_loadRight->setAnchorPoint({0, 1});
    addChild(m_loadRight, kCurtainZ);
    placeCurtains();
}

void GameScene::placeCurtains() {
    Size v = Stage::instance().getVisibleSize();
    m_loadLeft->setScaleY(v.height / 1280);
    m_loadLeft->setPosition(0, v.height - 100);
    m_loadRight->setScaleY(v.height / 1280);
    m_loadRight->setPosition(v.width, v.height - 50);
}

// With open true the curtains slide in across the screen; with false they go back to where
// placeCurtains parks them.
void GameScene::preloadImages(bool open) {
    Size v = Stage::instance().getVisibleSize();
    if (open) {
        // The controls and the board are built only when the curtain has arrived, so their loading
        // is hidden. The callback hangs on the left curtain alone and so runs once.
        m_loadLeft->runAction(sequence({moveTo(0.3f, {v.width + 650, v.height - 100}), callFunc([this] {
                                            LoadCsdFile(m_setName);
                                            ShowMap();
                                        })}));
        m_loadRight->runAction(moveTo(0.3f, {-40, v.height - 50}));
        return;
    }
    // The textures may all arrive while the curtains are still sliding in. The wait of 1 s
    // outlasts that 0.3 s move, so the two moves do not overlap.
    m_loadLeft->runAction(sequence({delay(1.0f), moveTo(0.3f, {0, v.height - 100})}));
    m_loadRight->runAction(sequence({delay(1.0f), moveTo(0.3f, {v.width, v.height - 50})}));
}

void GameScene::loadImage(float) {
    // The count doubles as the index into imageMainNames, so kWarmUpCount must not exceed that
    // table's size.
    if (m_requestCount >= kWarmUpCount) {
        unschedule("loadImage");
        return;
    }
    // The player may leave before a texture arrives; the weak reference turns the late callback
    // into nothing.
    WeakPtr<GameScene> self(this);
    Stage::instance().textures().addImageAsync(imageMainNames[static_cast<size_t>(m_requestCount)],
                                               [self](Texture* t) {
                                                   if (GameScene* scene = self.get()) scene->loadingCallBack(t);
                                               });
    ++m_requestCount;
}

void GameScene::loadingCallBack(Texture*) {
    // Testing for equality starts the opening exactly once, whatever order the textures arrive in.
    if (++m_loadCount == kWarmUpCount) preloadImages(false);
}

void GameScene::refreshPointNum() {
    if (!m_pointNum || !m_pointImage) return;
    m_pointNum->setString(number(saved::get(keys::pointOut)));
    Size plate = m_pointImage->getContentSize();
    // Measured from the plate's first width, not its current one, so repeated calls do not widen
    // it. With a first width of 40 and a text of 25 it is 55 each time.
    m_pointImage->setContentSize({m_pointPlateWidth - 10 + m_pointNum->getContentSize().width, plate.height});
    m_pointNum->setPositionX(m_pointImage->getContentSize().width / 2);
}

void GameScene::LoadCsdFile(const std::string& setName) {
    m_rootNode = kit::loadScene(this, "CSBs/GameScene.csb", kRootZ, kit::Fit::byHeightRaised, [](Timeline& t) {
                     t.gotoFrameAndPlay(0, 480, true);
                 }).root;
    // Without the scene there are no controls and no title, but ShowMap still adds the board.
    // Hence the null tests on these members elsewhere.
    if (!m_rootNode) return;

    auto* hint = kit::find<Button>(m_rootNode, "Button_2_0_3");
    m_pointImage = kit::find<Picture>(hint, "Image_1");
    m_pointNum = kit::find<Text>(m_pointImage, "pointNum");
    if (m_pointImage) m_pointPlateWidth = m_pointImage->getContentSize().width;
    refreshPointNum();
    if (hint) {
        hint->runAction(repeatForever(sequence({delay(15), scaleTo(0.3f, 1.2f), scaleTo(0.3f, 1.0f),
                                                scaleTo(0.3f, 1.2f), scaleTo(0.3f, 1.0f)})));
        Sprite* hand = Sprite::create();
        hand->setPosition(75, 30);
        hand->setName("grade_hand");
        // Starts transparent so that the hand stays out of sight during the 15 s wait before its
        // first fade-in.
        hand->setOpacity(0);
        hint->addChild(hand, 100);
        Animation* frames = Animation::createWithPictures("hand/hand00%d.png", 1, 3, 0.3f);
        hand->runAction(repeatForever(sequence({delay(15), fadeIn(0.15f), animate(frames), fadeOut(0.15f)})));
    }

    attachButton("Button_2_0_3", &GameScene::onHint);
    attachButton("Button_2_0_1", &GameScene::onBack);
    attachButton("Button_2_0_2", &GameScene::onSettings);
    attachButton("Button_2_0_4", &GameScene::onRestart);

    std::string title = m_isDaily ? texttable::get("UI.xml", setName)
                                  : texttable::get("UI.xml", "Level") + number(m_level);
    Text* label = Text::create(title, "CSBs/jianti.TTF", 36);
    label->enableOutline({29, 88, 120, 255}, 3);  // sea blue: reads over the bright water near the surface
    label->enableShadow({11, 42, 68, 255}, {2, -2});
    // Has to be set before placeTitle, which measures the label through m_title.
    m_title = label;
    placeTitle();
    label->setOpacity(0);
    addChild(label, kTitleZ);
    label->runAction(fadeIn(1.0f));

    m_videoButton = kit::find<Button>(m_rootNode, "Button_2_0_3_0");
    if (offerVideo(m_videoButton, RewardADType::hint)) attachButton("Button_2_0_3_0", &GameScene::onVideo);
}

void GameScene::attachButton(const std::string& name, void (GameScene::*action)(Widget*)) {
    // The controls are dead once the level is won.
    kit::onRelease(kit::find<Widget>(m_rootNode, name), [this, action](Widget* sender) {
        // The flag is read at each release, so a win needs no detaching and rePlay revives the
        // buttons just by clearing it.
        if (!m_isWin) (this->*action)(sender);
    });
}

bool GameScene::addBoard(int z) {
    // Overwrites m_board even on failure. After rePlay has removed the old board, the pointer is
    // thus either the new one or null, which onHint and relayout test for.
    m_board = Board::createWithLevel(m_level, m_boardElement, m_piecesElement, m_setName);
    if (!m_board) return false;
    addChild(m_board, z, kBoardTag);
    placeBoard();
    return true;
}

void GameScene::placeBoard() {
    // Scaled about its corner: the shift below then centres the scaled board across the
    // width and lifts it over the controls (about its centre the shift would push it off-centre).
    m_board->setAnchorPoint({0, 0});
    // Position and scale are reset first, so a window that grows back to 1280 or more loses its
    // earlier shift.
    m_board->setPosition(0, 0);
    m_board->setScale(1);
    Size win = Stage::instance().getWinSize();
    if (win.height < 1280) {
        // At a height of 1024 the factor is 0.8, which shifts the board by 80 across and 128 up.
        float f = win.height / 1280;
        m_board->setPosition(std::fabs(1 - f) * 800 * 0.5f, std::fabs(1 - f) * 1280 * 0.5f);
        m_board->setScale(f);
    }
}

void GameScene::placeTitle() {
    Size ls = m_title->getContentSize();
    m_title->setPosition(ls.width / 2 + 20, kit::topEdge() - ls.height / 2 - 20);
}

void GameScene::relayout() {
    layOutBackdrop();
    placeCurtains();
    kit::refit(m_rootNode, kit::Fit::byHeightRaised);
    if (m_title) placeTitle();
    // The window can change shape before the curtains have closed, when there is no board yet.
    if (m_board) {
        m_board->relayout();
        placeBoard();
    }
}

void GameScene::ShowMap() { addBoard(kBoardZ); }

void GameScene::rePlay() {
    removeChildByTag(kBoardTag);
    // Placed as on the first show: unscaled, a short window's tray would cover the back button.
    if (addBoard(kReplayBoardZ)) m_board->reTry();
    m_isWin = false;
    m_completion = {};
}

void GameScene::onHint(Widget*) {
    if (saved::get(keys::pointOut) < 1) {
        navigation::openShopOver(this, kShopZ);
        return;
    }
    if (m_board) m_board->pointOutHint();
    // pointOutHint lowers the stock only when it finds a colour still worth showing, so the number
    // is read again afterwards and may be unchanged.
    refreshPointNum();
}

void GameScene::onBack(Widget*) {
    SDKUtil::getInstance()->UMExit(m_setName, m_level, 0);
    SDKUtil::getInstance()->failLevel(m_setName, m_level, 0);
    leaveToSelection();
    navigation::forgetPlayScreen();
}

void GameScene::onSettings(Widget*) {
    navigation::openSettings(this, kDialogZ);
}

void GameScene::onRestart(Widget*) {
    SDKUtil::getInstance()->showExcitationInterstitial(InterstitialType::rewardedRestart);
    // Restarts the existing board in place, keeping its hints, whereas rePlay builds a new one.
    // The board ignores the call while a piece is flying home.
    if (auto* board = dynamic_cast<Board*>(getChildByTag(kBoardTag))) board->reTry();
}

void GameScene::onVideo(Widget* sender) {
    auto* button = static_cast<Button*>(sender);
    // Disabled before the request, so a second tap cannot ask for another video.
    button->setEnabled(false);
    button->removeAllChildren();
    // Passing this screen along is what lets videoSuccess tell its own reward from another
    // screen's.
    SDKUtil::getInstance()->playRewardAD(RewardADType::hint, this);
}

// Shared by the back button and the back key. A daily run returns to the daily puzzles, any other
// level to the choice for its set.
void GameScene::leaveToSelection() {
    if (m_isDaily) {
        navigation::goDailyPuzzles();
        return;
    }
    navigation::goLevelChoice(levelfile::isDeepSet(m_setName), m_setName);
}


void GameScene::videoSuccess(Ref* sender) {
    if (sender != this) return;  // another screen's video
    navigation::showHintsReceived(this, kDialogZ, 1, navigation::HintSource::video);
    runAction(sequence({delay(0.2f), callFunc([this] {
                            refreshPointNum();
                            SDKUtil::getInstance()->UMSaveProps("PointOut", saved::get(keys::pointOut), "reward", "");
                        })}));
}
