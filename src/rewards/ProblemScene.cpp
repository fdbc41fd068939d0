/*
 * Shows four puzzle boxes and starts a random level from the one tapped. initUi reads the star
 * total and the four ready flags once, and setUpBox gives each box one of three states: locked,
 * playable or done today. A playable box leads to startDaily, which draws a level, looks up its
 * data and hands both to navigation. The names, star marks, sets and ready flags are matched by
 * the index k, so their order must stay the same.
 */
#include "rewards/ProblemScene.h"

#include "app/AudioPlayer.h"
#include "app/CommonTool.h"
#include "app/Navigation.h"
#include "app/RandomStreams.h"
#include "app/StoredKeys.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Picture.h"
#include "kit/Kit.h"
#include "levels/LevelFiles.h"

using namespace eng;

const std::array<const char*, ProblemScene::kDifficulties> ProblemScene::problemNames = {"Easy", "Normal", "Hard",
                                                                                         "Expert"};
// A box opens when the total reaches its mark: 250 stars open the first two (20 and 240) and leave
// those at 360 and 600 locked.
const std::array<int, ProblemScene::kDifficulties> ProblemScene::problemStarLocks = {20, 240, 360, 600};
const std::array<const char*, ProblemScene::kDifficulties> ProblemScene::problemSets = {"PRAWN", "JELLYFISH",
                                                                                        "SHELL_A", "SHELL_B"};

namespace {
constexpr const char* kSceneFile = "CSBs/PuzzleProblemScene.csb";
constexpr int kEffectZ = 10004;
constexpr int kFirstBox = 85;

}  // namespace

Scene* ProblemScene::createScene() {
    return Scene::createWith(create());
}

ProblemScene* ProblemScene::create() { return createNode<ProblemScene>(); }

bool ProblemScene::init() {
    if (!ParentScene::init()) return false;
    m_banners.m_bannerCount = 0;
    return initUi();
}

bool ProblemScene::initUi() {
    // The screen has no back of its own; the back key only closes the dialog on top.
    kit::onBackKey(this, {});

    Size v = Stage::instance().getVisibleSize();
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    ParticleSystem::play(this, "dapaopao_1.plist", {v.width * 0.5f, 0}, kEffectZ);

    Node* root = kit::loadScene(this, kSceneFile, 100, kit::Fit::byHeight, [](Timeline& t) { t.pause(); }).root;
    m_panel = kit::find(root, "shopBG_1");
    if (!kit::hasPanel(m_panel, kSceneFile)) return false;
    kit::slideIn(m_panel);
    kit::onRelease(kit::find<Widget>(m_panel, "Button_1"), [this] { close(); });

    int stars = saved::get(keys::starNumber);
    CommonTool* tool = CommonTool::getInstance();
    // Listed in the order of problemNames, since setUpBox receives the flag by index.
    const bool ready[kDifficulties] = {tool->isEasyReady(), tool->isNormalReady(), tool->isHardReady(),
                                       tool->isExpertReady()};
    for (int k = 0; k < kDifficulties; ++k) setUpBox(k, stars, ready[k]);
    return true;
}

// The star lock is tested before the ready flag, so a locked box never shows as playable or done.
// A box missing from the scene is skipped.
void ProblemScene::setUpBox(int k, int stars, bool ready) {
    // Box numbers count on from 85, so k = 2 looks for "probremYellowBG_87".
    auto* box = kit::find<Widget>(m_panel, "probremYellowBG_" + std::to_string(kFirstBox + k));
    if (!box) return;
    Node* light = box->getChildByName("light_2");
    auto* gift = kit::child<Picture>(box, "gift_1");
    Node* plate = box->getChildByName("probremYellow_3");
    if (light) light->runAction(repeatForever(rotateBy(5.0f, 360)));

    const int needed = problemStarLocks[static_cast<size_t>(k)];
    if (stars < needed) {
        if (gift) gift->loadTexture("CSBs/CSBResouse/HomeResouse/HomeLock.png");
        if (light) light->setVisible(false);
        box->setTouchEnabled(true);
        box->addTouchEventListener([this, needed](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::ended) return;
            // The star total is read again at the tap; with a mark of 240 and 200 stars the
            // message asks for 40.
            int missing = needed - saved::get(keys::starNumber);
            navigation::showStarsNeeded(this, 10000, missing, 1);
        });
    } else if (ready) {
        box->setTouchEnabled(true);
        // startDaily is static, so the listener needs k and nothing of this screen, which the new
        // scene replaces.
        box->addTouchEventListener([k](Widget*, TouchPhase phase) {
            if (phase == TouchPhase::ended) startDaily(k);
        });
    } else {
        // A puzzle done today loses its decoration but the box itself stays visible, because the
        // tick is added as its child. No touch listener is attached here.
        for (Node* n : {plate, light, static_cast<Node*>(gift)})
            if (n) n->setVisible(false);
        Sprite* tick = Sprite::create("achiveGou.png");
        // The plate is hidden by now, but its position still holds and puts the tick in its place.
        if (plate) tick->setPosition(plate->getPosition());
        box->addChild(tick);
    }
}

// Needs k from 0 to 3; the tables are indexed without a check.
bool ProblemScene::startDaily(int k) {
    const auto at = static_cast<size_t>(k);
    const std::string name = problemNames[at];
    // The draw runs from 0 to 79 and is shifted to level numbers 1 to 80.
    const int level = randomStreams::below(randomStreams::Stream::daily, 80) + 1;
    // The level grid's reading: the last element with that number wins.
    levelfile::SetElements set = levelfile::openSet(problemSets[at]);
    // The tables are indexed by the level number itself, with no subtraction of one.
    const auto* board = set.board[static_cast<size_t>(level)];
    const auto* pieces = set.pieces[static_cast<size_t>(level)];
    // A level needs both its board and its pieces; with either one missing the running scene stays
    // as it is.
    if (!board || !pieces) {
        log("daily puzzle %s: level %d of %s is missing, not started", name.c_str(), level, problemSets[at]);
        return false;
    }
    // The day key is built from the difficulty's name, so each of the four keeps its own day.
    return navigation::goDailyPuzzle(name, level, board, pieces, keys::dailyDayKey(name));
}

void ProblemScene::close() {
    if (m_closing) return;  // one leaving sequence, however often it is asked for
    m_closing = true;
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    Size v = Stage::instance().getVisibleSize();
    ParticleSystem::play(this, "dapaopao.plist", {v.width * 0.5f, 200}, kEffectZ);
    // Home is opened from the slide-out's callback, so the panel has left before the scene
    // changes.
    kit::slideOut(m_panel, [] {
        navigation::goHome();
    });
}
