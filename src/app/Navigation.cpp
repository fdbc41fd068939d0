/*
 * The one place that builds screens and dialogs and puts them on the stage, so that screens need
 * not know each other. Most roads pass through arrival::open, which holds the request until the
 * late files are in; home, the levels and the dialogs that follow a win open directly. A screen
 * that cannot be built leads back to where closing it would have led, and home, the last resort,
 * gives way to the error screen.
 */
#include "app/Navigation.h"

#include <functional>

#include "app/Arrival.h"
#include "app/ErrorScene.h"
#include "app/ZOrder.h"
#include "engine/base/LateFiles.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"
#include "home/HomeScene.h"
#include "home/SettingsLayer.h"
#include "home/ShopScene.h"
#include "puzzle/GameScene.h"
#include "rewards/AchievementScene.h"
#include "rewards/DailyPuzzlesScene.h"
#include "rewards/DailyScene.h"
#include "rewards/HintRewardDialog.h"
#include "rewards/RescueLayer.h"
#include "rewards/StarsNeededDialog.h"
#include "selection/LevelGridLayer.h"
#include "selection/LevelScene.h"
#include "selection/LoadingScene.h"
#include "selection/ResultsLayer.h"

using namespace eng;

namespace navigation {

namespace {
// A null scene leaves the running one in place.
void show(Scene* scene) {
    if (scene) Stage::instance().replaceScene(scene);
}
// A screen that cannot be built (its initialiser logged why) is passed over: the player
// goes where closing it would have led.
void showOr(Scene* scene, void (*back)()) {
    if (scene) Stage::instance().replaceScene(scene);
    else back();
}

void showDailyPuzzles(const std::vector<std::string>& reached, int hints);
void showAchievements(Back back, std::optional<std::string> reopenSet);
void addShopOver(Node* screen, int z);

// A dialog over `screen`, once the files are in, if the screen is still there then.
void openOver(Node* screen, std::function<void(Node*)> dialog) {
    // The screen may be replaced while the request waits, so it is held weakly and looked up again
    // when the dialog is due.
    WeakPtr<Node> over(screen);
    arrival::open([over, dialog = std::move(dialog)] {
        if (Node* s = over.get()) dialog(s);
    });
}
}  // namespace

Scene* firstScene() {
    // expectRest() comes before the callback is registered, so ready() cannot be called ahead of
    // it. With nothing pending, neither is needed.
    if (LateFiles::instance().pending()) {
        arrival::expectRest();
        LateFiles::instance().whenArrived([] { LoadingScene::preloadRest(arrival::ready); });
    }
    return LoadingScene::createScene();
}

void goHome() {
    // Home is the screen every road leads back to: without it the game cannot go on.
    if (Scene* home = HomeScene::createScene()) Stage::instance().replaceScene(home);
    else ErrorScene::show(HomeScene::kSceneFile);
}

void goLevelChoice(bool hard, const std::string& reopenSet) {
    arrival::open([hard, reopenSet] { LevelScene::showGroup(hard, reopenSet); });
}

Scene* levelScene(const levelfile::LevelRef& level) { return GameScene::createScene(level); }

// False when the level cannot be built; the screen shown then stays, and the caller has to deal
// with it.
bool goLevel(const levelfile::LevelRef& level) {
    Scene* game = levelScene(level);
    show(game);
    return game != nullptr;
}

bool goDailyPuzzle(const levelfile::LevelRef& level, const DailyRun& daily) {
    Scene* game = GameScene::createScene(level, daily);
    show(game);
    return game != nullptr;
}

void goDailyPuzzles(const std::vector<std::string>& reached, int hints) {
    // Copies go into the request, since it may run after the caller's list is gone.
    arrival::open([reached, hints] { showDailyPuzzles(reached, hints); });
}

namespace {
void showDailyPuzzles(const std::vector<std::string>& reached, int hints) {
    DailyPuzzlesScene* problems = DailyPuzzlesScene::create();
    if (!problems) {
        goHome();
        return;
    }
    // The list is on the stage before its extras are added, so a reward dialog that cannot be
    // built costs only the dialog.
    show(Scene::createWith(problems));
    for (const std::string& id : reached) problems->showMissionComplete(id);
    if (hints > 0)
        if (auto* reward = HintRewardDialog::createWithCount(hints, HintSource::dailyPuzzle, true))
            problems->addChild(reward, zorder::kDialog);
}
}  // namespace

void goSignIn() {
    arrival::open([] { showOr(DailyScene::createScene(), goHome); });
}

void goShop() {
    arrival::open([] { showOr(ShopScene::createScene(), goHome); });
}

void goAchievements(Back back, std::optional<std::string> reopenSet) {
    arrival::open([back, reopenSet] { showAchievements(back, reopenSet); });
}

namespace {
void showAchievements(Back back, std::optional<std::string> reopenSet) {
    AchievementScene* screen = AchievementScene::create();
    // Goes where the screen's own way back would have led: home, or the level choice of the group
    // it was opened from, with an empty name when no set is to be reopened.
    if (!screen) {
        if (back == Back::home) goHome();
        else goLevelChoice(back == Back::hardLevels, reopenSet.value_or(""));
        return;
    }
    Scene* scene = Scene::createWith(screen);
    // Kept on the screen also for layOutAgain(), which reads both values back to build the same
    // screen anew.
    screen->setReturn(back, std::move(reopenSet));
    show(scene);
}
}  // namespace

void openSettings(Node* screen, int z) {
    openOver(screen, [z](Node* over) {
        // The child's name is the guard: when two requests wait for the files, the second finds
        // the settings already open and does nothing.
        if (over->getChildByName("set")) return;
        if (SettingsLayer* settings = SettingsLayer::create()) over->addChild(settings, z, "set");
    });
}

void openShopOver(Node* screen, int z) {
    openOver(screen, [z](Node* over) { addShopOver(over, z); });
}

namespace {
void addShopOver(Node* screen, int z) {
    // Found by type, as the shop is added without a name. The check runs when the dialog is due,
    // so two waiting requests still give one shop.
    for (Node* child : screen->getChildren())
        if (dynamic_cast<ShopScene*>(child)) return;  // one shop at a time
    ShopScene* shop = ShopScene::create();
    if (!shop) return;
    screen->addChild(shop, z);
    shop->showAsOverlay();
}
}  // namespace

void showHintsReceived(Node* screen, int z, int count, HintSource source, bool granted) {
    // Captures by value, because the call may be over before the dialog opens.
    openOver(screen, [=](Node* over) {
        if (HintRewardDialog* reward = HintRewardDialog::createWithCount(count, source, granted)) over->addChild(reward, z);
    });
}

void showStarsNeeded(Node* screen, int z, int missing, StarsPrompt buttons) {
    openOver(screen, [=](Node* over) {
        if (StarsNeededDialog* prompt = StarsNeededDialog::createWithCount(missing, buttons)) over->addChild(prompt, z);
    });
}

// Added at once, without waiting for files or holding the screen weakly, so playScreen must be
// alive at the call. If the layer cannot be built, the reached achievements are not announced
// here.
void showResults(Node* playScreen, int z, const std::string& set, int level, const std::vector<std::string>& reached) {
    if (ResultsLayer* results = ResultsLayer::createWithLevel(set)) {
        results->setLevel(level);
        for (const std::string& id : reached) results->announce(id);
        playScreen->addChild(results, z);
    }
}

// Takes the hints and reached achievements along with the layer, and like showResults() needs a
// living playScreen.
void showRescue(Node* playScreen, int z, const std::string& set, int hints, const std::vector<std::string>& reached) {
    if (auto* reward = RescueLayer::createWithPointNum(2, set, {hints, reached})) playScreen->addChild(reward, z);
}

// Rebuilds the running screen for a changed layout, told by the type of the scene's first child.
// The play screen is laid out in place, so the game under way is kept; the others are replaced by
// new ones through their usual roads. A screen of another type stays as it is.
void layOutAgain() {
    Scene* scene = Stage::instance().getRunningScene();
    // Null without a scene or a child; every cast below then fails and nothing happens.
    Node* screen = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    if (auto* game = dynamic_cast<GameScene*>(screen)) {
        game->relayout();
    } else if (dynamic_cast<HomeScene*>(screen)) {
        goHome();
    } else if (auto* levels = dynamic_cast<LevelScene*>(screen)) {
        // Group and open set are read from the old screen, so the new one opens at the same place.
        goLevelChoice(levels->isHard(), levels->openSet());
    } else if (auto* trophies = dynamic_cast<AchievementScene*>(screen)) {
        goAchievements(trophies->returnsTo(), trophies->reopenSet());
    } else if (dynamic_cast<DailyScene*>(screen)) {
        goSignIn();
    } else if (dynamic_cast<DailyPuzzlesScene*>(screen)) {
        // Passes no achievements or hints, so rewards already shown are not repeated.
        goDailyPuzzles();
    } else if (dynamic_cast<ShopScene*>(screen)) {
        goShop();
    }
}

bool playScreenShown() { return GameScene::shown() != nullptr; }

void forgetPlayScreen() { GameScene::forgetShown(); }

}  // namespace navigation
