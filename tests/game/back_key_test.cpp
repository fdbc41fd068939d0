// The back key closes the dialog on top of a screen first; only with none open
// does the screen do its own back.
#include <functional>

#include "PlayScreenFixture.h"
#include "app/CommonTool.h"
#include "engine/ui/Button.h"
#include "home/ShopScene.h"
#include "home/StartScene.h"
#include "rewards/DailyScene.h"
#include "rewards/ProblemScene.h"
#include "rewards/TiShiLayer.h"
#include "rewards/TishiReward.h"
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
             StartScene* home = show<StartScene>(StartScene::createScene());
             tap(home->root()->getChildByName("Button_2_0_0"));
             return childOf<TiShiLayer>(home);
         },
         [] { return logsink::contains("You pressed KEY_BACK"); }},
        {"difficult sets: stars needed",
         [] {
             LevelScene* levels = show<LevelScene>(LevelScene::createScene(true));
             tap(levels->setButtons()[1]);
             return childOf<TiShiLayer>(levels);
         },
         [] { return dynamic_cast<StartScene*>(running()) != nullptr; }},
        {"sign-in: hints granted",
         [] {
             DailyScene* daily = show<DailyScene>(DailyScene::createScene());
             tap(daily->dayButton(daily->dayIndex()));
             return childOf<TishiReward>(daily);
         },
         [] {
             frames(130);
             return dynamic_cast<StartScene*>(running()) != nullptr;
         }},
        {"daily puzzles: stars needed",
         [] {
             ProblemScene* puzzles = show<ProblemScene>(ProblemScene::createScene());
             tap(puzzles->panel()->findByName("probremYellowBG_85"));
             return childOf<TiShiLayer>(puzzles);
         },
         [] { return dynamic_cast<ProblemScene*>(running()) == nullptr; },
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
    StartScene* home = show<StartScene>(StartScene::createScene());
    tap(home->root()->getChildByName("Button_2_0"));  // the daily puzzles need 20 stars
    ASSERT_NE(childOf<TiShiLayer>(home), nullptr);
    backKey();
    frames(10);
    backKey();
    frames(70);
    EXPECT_EQ(childOf<TiShiLayer>(home), nullptr);
    EXPECT_FALSE(logsink::contains("You pressed KEY_BACK"));
}

TEST_F(BackKey, OnThePlayScreenTheShopOnTopClosesAloneAndTheLevelStays) {
    GameScene* game = play("PRAWN", 3);
    tap(game->controls()->findByName("Button_2_0_3"));  // no hints: the shop
    ASSERT_NE(childOf<ShopScene>(game), nullptr);
    // The shop's video reward, as its answer adds it.
    TishiReward* reward = TishiReward::creatStarNumber(1, navigation::HintSource::video);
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
