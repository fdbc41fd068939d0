// The back key closes the dialog on top of a screen first; only with none open
// does the screen do its own back.
#include <functional>

#include "PlayScreenFixture.h"
#include "app/Calendar.h"
#include "engine/ui/Button.h"
#include "home/HomeScene.h"
#include "home/ShopScene.h"
#include "rewards/DailyPuzzlesScene.h"
#include "rewards/DailyScene.h"
#include "rewards/HintRewardDialog.h"
#include "rewards/StarsNeededDialog.h"
#include "selection/LevelScene.h"

using namespace eng;

namespace {

class BackKey : public DatedPlayScreenTest {
 protected:
    template <class S>
    static S* show(Scene* scene) {
        Stage::instance().replaceScene(scene);
        frames(70);  // past the screens' entrances
        return dynamic_cast<S*>(running());
    }
};

TEST_F(BackKey, ClosesTheDialogOnTopBeforeTheScreenGoesBack) {
    struct Case {
        const char* screen;
        // Opens the screen and, with touches, a dialog on it; returns the dialog.
        std::function<Node*()> openDialog;
        // True once the screen has done its own back.
        std::function<bool()> wentBack;
        bool hasOwnBack = true;
    } cases[] = {
        {"home: stars needed",
         [] {
             HomeScene* home = show<HomeScene>(HomeScene::createScene());
             tap(home->root()->getChildByName("Button_2_0_0"));
             return childOf<StarsNeededDialog>(home);
         },
         [] { return logsink::contains("You pressed KEY_BACK"); }},
        {"difficult sets: stars needed",
         [] {
             LevelScene* levels = show<LevelScene>(LevelScene::createScene(true));
             tap(levels->setButtons()[1]);
             return childOf<StarsNeededDialog>(levels);
         },
         [] { return dynamic_cast<HomeScene*>(running()) != nullptr; }},
        {"sign-in: hints granted",
         [] {
             DailyScene* daily = show<DailyScene>(DailyScene::createScene());
             tap(daily->dayButton(daily->dayIndex()));
             return childOf<HintRewardDialog>(daily);
         },
         [] {
             frames(130);
             return dynamic_cast<HomeScene*>(running()) != nullptr;
         }},
        {"daily puzzles: stars needed",
         [] {
             DailyPuzzlesScene* puzzles = show<DailyPuzzlesScene>(DailyPuzzlesScene::createScene());
             tap(puzzles->panel()->findByName("probremYellowBG_85"));
             return childOf<StarsNeededDialog>(puzzles);
         },
         [] { return dynamic_cast<DailyPuzzlesScene*>(running()) == nullptr; },
         false},  // the daily puzzles have no back of their own
    };
    for (const Case& c : cases) {
        logsink::clear();
        Node* dialog = c.openDialog();
        ASSERT_NE(dialog, nullptr) << c.screen;
        Node* screen = running();
        WeakPtr<Node> open(dialog);
        backKey();
        frames(70);
        EXPECT_FALSE(open) << c.screen;
        EXPECT_EQ(running(), screen) << c.screen;
        EXPECT_FALSE(c.wentBack()) << c.screen;

        backKey();  // nothing open now
        EXPECT_EQ(c.wentBack(), c.hasOwnBack) << c.screen;
    }
}

TEST_F(BackKey, ASecondBackWhileTheDialogFadesDoesNotReachTheScreen) {
    HomeScene* home = show<HomeScene>(HomeScene::createScene());
    tap(home->root()->getChildByName("Button_2_0"));  // the daily puzzles need 20 stars
    ASSERT_NE(childOf<StarsNeededDialog>(home), nullptr);
    backKey();
    frames(10);
    backKey();
    frames(70);
    EXPECT_EQ(childOf<StarsNeededDialog>(home), nullptr);
    EXPECT_FALSE(logsink::contains("You pressed KEY_BACK"));
}

TEST_F(BackKey, OnThePlayScreenTheShopOnTopClosesAloneAndTheLevelStays) {
    GameScene* game = play("PRAWN", 3);
    tap(game->controls()->findByName("Button_2_0_3"));  // no hints: the shop
    ASSERT_NE(childOf<ShopScene>(game), nullptr);
    // The shop's video reward, as its answer adds it.
    HintRewardDialog* reward = HintRewardDialog::createWithCount(1, navigation::HintSource::video);
    childOf<ShopScene>(game)->addChild(reward, 10000);
    WeakPtr<Node> open(reward);

    backKey();
    frames(70);
    EXPECT_FALSE(open);
    EXPECT_NE(childOf<ShopScene>(game), nullptr);  // one key, one dialog
    backKey();
    frames(130);
    EXPECT_EQ(childOf<ShopScene>(game), nullptr);
    EXPECT_EQ(running(), game);
    backKey();
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
}

}  // namespace
