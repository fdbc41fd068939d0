/*
 * Shows the daily puzzles as boxes on a panel and starts the one tapped. Opening the screen
 * compares the star total and the calendar with each puzzle and sets its box up as locked,
 * playable or done. A locked box tells how many stars are missing, while a playable one draws a
 * random level from its puzzle's set and hands it to navigation as a daily run. The boxes are set
 * up once, when the screen is built, so a later change in stars or day does not redraw them.
 */
#include "rewards/DailyPuzzlesScene.h"

#include "app/Calendar.h"
#include "app/Navigation.h"
#include "app/RandomStreams.h"
#include "app/StoredKeys.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Picture.h"
#include "kit/Kit.h"
#include "levels/LevelFiles.h"
#include "levels/LevelSets.h"

using namespace eng;

namespace {
constexpr const char* kSceneFile = "CSBs/PuzzleProblemScene.csb";
// The boxes are numbered in the scene file in puzzle order: puzzle 0 is "probremYellowBG_85",
// puzzle 1 is "probremYellowBG_86".
constexpr int kFirstBox = 85;

}  // namespace

Scene* DailyPuzzlesScene::createScene() {
    return Scene::createWith(create());
}

DailyPuzzlesScene* DailyPuzzlesScene::create() { return createNode<DailyPuzzlesScene>(); }

bool DailyPuzzlesScene::init() {
    if (!Backdrop::init()) return false;
    m_banners.restart();
    return initUi();
}

bool DailyPuzzlesScene::initUi() {
    // The screen has no back of its own; the back key only closes the dialog on top.
    kit::onBackKey(this, {});

    kit::arriveWithBubbles(this);

    Node* root = kit::loadScene(this, kSceneFile, 100, kit::Fit::byHeight, [](Timeline& t) { t.pause(); }).root;
    m_panel = kit::find(root, "shopBG_1");
    if (!kit::hasPanel(m_panel, kSceneFile)) return false;
    kit::slideIn(m_panel);
    kit::onRelease(kit::find<Widget>(m_panel, "Button_1"), [this] { close(); });

    int stars = saved::get(keys::starNumber);
    for (int k = 0; k < kDifficulties; ++k) setUpBox(k, stars, Calendar::getInstance()->isPuzzleReady(k));
    return true;
}

// The star check comes first, so a box short of stars shows as locked whatever the calendar says.
// A box missing from the scene file is skipped and the others still work.
void DailyPuzzlesScene::setUpBox(int k, int stars, bool ready) {
    auto* box = kit::find<Widget>(m_panel, "probremYellowBG_" + std::to_string(kFirstBox + k));
    if (!box) return;
    Node* light = box->getChildByName("light_2");
    auto* gift = kit::child<Picture>(box, "gift_1");
    Node* plate = box->getChildByName("probremYellow_3");
    if (light) light->runAction(repeatForever(rotateBy(5.0f, 360)));

    const int needed = daily::kPuzzles[static_cast<size_t>(k)].starsToOpen;
    if (stars < needed) {
        if (gift) gift->loadTexture("CSBs/CSBResouse/HomeResouse/HomeLock.png");
        if (light) light->setVisible(false);
        box->setTouchEnabled(true);
        box->addTouchEventListener([this, needed](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::ended) return;
            // The total is read again at the tap: with 20 stars needed and 12 stored, the dialog
            // is told 8.
            int missing = needed - saved::get(keys::starNumber);
            navigation::showStarsNeeded(this, zorder::kDialog, missing, navigation::StarsPrompt::secondClose);
        });
    } else if (ready) {
        box->setTouchEnabled(true);
        box->addTouchEventListener([k](Widget*, TouchPhase phase) {
            if (phase == TouchPhase::ended) startDaily(k);
        });
    } else {
        // The puzzle is done for the day: its parts are hidden, a tick takes the place of the
        // plate, and no listener is added.
        for (Node* n : {plate, light, static_cast<Node*>(gift)})
            if (n) n->setVisible(false);
        Sprite* tick = Sprite::create("achiveGou.png");
        if (plate) tick->setPosition(plate->getPosition());
        box->addChild(tick);
    }
}

bool DailyPuzzlesScene::startDaily(int k) {
    const daily::Puzzle& puzzle = daily::kPuzzles[static_cast<size_t>(k)];
    // The draw starts at 0 and levels at 1, hence the added 1. Each tap draws afresh, so a tap
    // after a missing level may find another.
    const int level = randomStreams::below(randomStreams::Stream::daily, levelfile::kLevelsPerSet) + 1;
    // The level grid's reading: the last element with that number wins.
    levelfile::SetElements set = levelfile::openSet(puzzle.set);
    const auto* board = set.board[static_cast<size_t>(level)];
    const auto* pieces = set.pieces[static_cast<size_t>(level)];
    // A level needs both its board and its pieces; if either is absent, the screen stays as it is.
    if (!board || !pieces) {
        log("daily puzzle %s: level %d of %s is missing, not started", puzzle.name, level, puzzle.set);
        return false;
    }
    // The set says where the level is loaded from, while the puzzle's name travels separately as
    // the identity of the daily run.
    return navigation::goDailyPuzzle({puzzle.set, level, {board, pieces}}, DailyRun{puzzle.name});
}

void DailyPuzzlesScene::close() {
    if (m_closing) return;  // one leaving sequence, however often it is asked for
    m_closing = true;
    kit::leaveWithBubbles(this, m_panel, navigation::goHome);
}
