/*
 * Drives the reward and prompt dialogs, the settings, the shop and the mission banners as a player
 * would: a layer is put over a scene, its named buttons are tapped, frames are run, and the saved
 * values, labels and running scene are read back. Time moves in the tests through frames(n), at
 * sixty frames to the second, so an animation has to be run through before its result is checked.
 * Saved hint counts are the state shared between a dialog, the shop and the play screen beneath.
 * Removal is seen through weak pointers, or by looking for the layer among its parent's children.
 */
#include <filesystem>

#include "PlayScreenFixture.h"

#include "app/AudioPlayer.h"
#include "app/MissionBanner.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/HomeScene.h"
#include "home/SettingsLayer.h"
#include "home/ShopScene.h"
#include "rewards/DailyScene.h"
#include "rewards/HintRewardDialog.h"
#include "rewards/StarsNeededDialog.h"

using namespace eng;

namespace {

class Dialogs : public PlayScreenTest {
 protected:
    static Node* panelOf(Node* dialog) { return dialog->findByName("shopBG_1"); }
    // Finds the content root by its z-order of 100 among the direct children and returns the first
    // match. It gives null when there is none, so callers assert the result before using it.
    static Node* rootOf(Node* dialog) {
        for (Node* c : dialog->getChildren())
            if (c->getLocalZOrder() == 100) return c;
        return nullptr;
    }
};

TEST_F(Dialogs, AHintRewardAddsItsHintsAtOnceAndUpdatesThePlayScreen) {
    GameScene* game = play("PRAWN", 3);
    saved::set(keys::pointOut, 2);
    HintRewardDialog* reward = HintRewardDialog::createWithCount(3, navigation::HintSource::video);
    game->addChild(reward, 10000);
    // No frame has run since the dialog was made, so the grant cannot depend on its animation or
    // on the player closing it: 2 saved hints plus 3 make 5. The panel's own number further down
    // shows the 3 received, not the new total.
    EXPECT_EQ(saved::get(keys::pointOut), 5);
    EXPECT_EQ(game->hintCount()->getString(), "5");
    auto* number = dynamic_cast<BitmapText*>(panelOf(reward)->findByName("BitmapFontLabel_17"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "3");
    // The raw pointer must not be used once the dialog has closed; the weak pointer turns false
    // when the dialog is destroyed, which is what the last check reads.
    WeakPtr<HintRewardDialog> weak(reward);
    frames(60);
    tap(panelOf(reward)->findByName("Button_6"));
    tap(panelOf(reward)->findByName("Button_6"));  // a second tap does not close twice
    frames(61);
    EXPECT_FALSE(weak);
}

TEST_F(Dialogs, AHintRewardThatCannotBeShownGrantsItsHintsAndBlocksNothing) {
    // Asserting the removal proves the file was there under this name; otherwise the test could
    // pass without ever reaching the failure path.
    ASSERT_TRUE(std::filesystem::remove(copyOfResources() / "CSBs" / "TishiRewardScene.csb"));

    Stage::instance().replaceScene(DailyScene::createScene());
    auto* daily = dynamic_cast<DailyScene*>(running());
    ASSERT_NE(daily, nullptr);
    frames(70);
    tap(daily->dayButton(daily->dayIndex()));  // the first sign-in: one hint
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    EXPECT_TRUE(logsink::contains("TishiReward: CSBs/TishiRewardScene.csb cannot be shown; 1 hints granted without it"));
    // A layer left behind would cover the daily screen and take its touches, so no BaseLayer may
    // remain among the children.
    for (Node* c : daily->getChildren()) EXPECT_EQ(dynamic_cast<BaseLayer*>(c), nullptr);

    tap(daily->panel()->findByName("Button_1"));  // nothing dims the screen: its close still works
    frames(130);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(Dialogs, AnAchievementRewardGoesHome) {
    Stage::instance().replaceScene(HomeScene::createScene());
    HintRewardDialog* reward = HintRewardDialog::createWithCount(1, navigation::HintSource::achievement);
    running()->addChild(reward, 10000);
    frames(60);
    tap(panelOf(reward)->findByName("Button_6"));
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    // Home was already running before the tap, so the type check alone would hold even if nothing
    // happened. The dialog's parent is the first home, and a different running scene shows that a
    // new one took its place.
    EXPECT_NE(running(), reward->getParent());
}

TEST_F(Dialogs, ThePanelFitsTheWindowShape) {
    struct Case {
        // At 1422 the root keeps full size and is centred: (1422 - 1280) / 2 = 71. At 1067 the
        // window is wider in proportion than 800 by 1280 (0.750 against 0.625), so the scale drops
        // by the difference to about 0.875, and centring across the width gives 800 * (1 - 0.875)
        // / 2 = 50, with y left at 0.
        float height, scale, x, y;
    } cases[] = {{1422, 1.0f, 0, 71}, {1067, 1 - (800.0f / 1067 - 0.625f), 50, 0}, {1280, 1.0f, 0, 0}};
    for (const Case& c : cases) {
        window(c.height);
        HintRewardDialog* reward = HintRewardDialog::createWithCount(1, navigation::HintSource::video);
        running()->addChild(reward);
        Node* root = rootOf(reward);
        ASSERT_NE(root, nullptr);
        EXPECT_NEAR(root->getScale(), c.scale, 1e-4) << c.height;
        EXPECT_NEAR(root->getPositionX(), c.x, 0.5) << c.height;
        EXPECT_NEAR(root->getPositionY(), c.y, 0.5) << c.height;
    }
}

TEST_F(Dialogs, TheStarsPromptInModeZeroHasOneCloseButton) {
    StarsNeededDialog* prompt = StarsNeededDialog::createWithCount(12, navigation::StarsPrompt::closeOnly);
    running()->addChild(prompt);
    // In closeOnly mode Button_6 stays in the panel but is hidden, so the prompt is closed through
    // Button_1 below.
    EXPECT_FALSE(panelOf(prompt)->findByName("Button_6")->isVisible());
    EXPECT_EQ(static_cast<BitmapText*>(panelOf(prompt)->findByName("BitmapFontLabel_17"))->getString(), "12");
    WeakPtr<StarsNeededDialog> weak(prompt);
    frames(60);
    tap(panelOf(prompt)->findByName("Button_1"));
    frames(61);
    EXPECT_FALSE(weak);
}

TEST_F(Dialogs, SettingsSwitchSoundMusicAndVibrationAndQuitThePlayScreen) {
    GameScene* game = play("PRAWN", 3);
    SettingsLayer* settings = SettingsLayer::create();
    // The name matters: the screens and the other tests look the settings up as "set".
    game->addChild(settings, 10000, "set");
    frames(20);
    auto* sound = static_cast<Button*>(settings->findByName("btnSound"));
    tap(sound);
    EXPECT_FALSE(saved::get(keys::soundOn));
    EXPECT_EQ(sound->getNormalPicture(), "CSBs/CSBResouse/SettingsLayer/soundOff.png");
    tap(sound);
    EXPECT_TRUE(saved::get(keys::soundOn));
    EXPECT_EQ(sound->getNormalPicture(), "CSBs/CSBResouse/SettingsLayer/soundOn.png");
    EXPECT_FALSE(settings->findByName("btnAboutUs")->isVisible());

    auto* music = static_cast<Button*>(settings->findByName("btnMusic"));
    tap(music);
    // Music is switched off and on again because the second tap has to choose a track. The choice
    // depends on the screen beneath: the play screen's here, the menu's when the settings lie over
    // home.
    EXPECT_FALSE(audio->isMusicPlaying());
    tap(music);
    EXPECT_EQ(audio->currentMusic(), "Audio/deepsea.mp3");  // over the play screen

    auto* vibration = static_cast<Button*>(settings->findByName("btnVibrate"));
    ASSERT_NE(vibration, nullptr);
    EXPECT_EQ(vibration->getNormalPicture(), "CSBs/CSBResouse/SettingsLayer/vibrateOn.png");  // on by default
    tap(vibration);
    EXPECT_FALSE(saved::get(keys::vibrationOn));
    EXPECT_EQ(vibration->getNormalPicture(), "CSBs/CSBResouse/SettingsLayer/vibrateOff.png");
    tap(vibration);
    EXPECT_TRUE(saved::get(keys::vibrationOn));

    tap(settings->findByName("btnQuit"));
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    // The play screen must stop counting as shown as soon as home runs, with no frame in between.
    EXPECT_EQ(GameScene::shown(), nullptr);
}

TEST_F(Dialogs, SettingsOverHomeStartMenuMusicAndCloseOnce) {
    Stage::instance().replaceScene(HomeScene::createScene());
    Node* home = running();
    SettingsLayer* settings = SettingsLayer::create();
    home->addChild(settings, 10000, "set");
    frames(20);
    auto* music = static_cast<Button*>(settings->findByName("btnMusic"));
    // Off, then on: the second tap starts the music anew, and over home that must be the menu
    // track.
    tap(music);
    tap(music);
    EXPECT_EQ(audio->currentMusic(), "Audio/MainBG.mp3");
    tap(settings->findByName("btnQuit"));  // only asks the platform to quit
    EXPECT_EQ(running(), home);
    WeakPtr<SettingsLayer> weak(settings);
    Node* close = settings->findByName("btnClose");
    tap(close);
    // The second tap arrives while the layer is still closing and must neither close it again nor
    // touch a freed node.
    tap(close);
    frames(30);
    EXPECT_FALSE(weak);
    EXPECT_EQ(home->getChildByName("set"), nullptr);
}

TEST_F(Dialogs, TheShopShowsTheStockAndCountsAnEarnedVideo) {
    saved::set(keys::pointOut, 7);
    Stage::instance().replaceScene(ShopScene::createScene());
    auto* shop = static_cast<ShopScene*>(running());
    ASSERT_NE(shop->headLabel(), nullptr);
    EXPECT_EQ(shop->headLabel()->getString(), "X7");
    EXPECT_FALSE(shop->videoButton()->isEnabled());  // no video ready without the platform
    // With no video ready the button is disabled and also carries no child nodes.
    EXPECT_EQ(shop->videoButton()->getChildrenCount(), 0u);

    videosReady(true);
    // The shop is opened afresh after videosReady, so that the new scene is built with a video
    // available.
    Stage::instance().replaceScene(ShopScene::createScene());
    shop = static_cast<ShopScene*>(running());
    frames(70);
    ASSERT_TRUE(shop->videoButton()->isEnabled());
    tap(shop->videoButton());
    answerVideo(1);
    frames(1);
    EXPECT_EQ(saved::get(keys::pointOut), 8);
    // The label opens as "X7" but is rewritten without the X once a hint is earned: 7 + 1 shows as
    // "8".
    EXPECT_EQ(shop->headLabel()->getString(), "8");
    shop->leave();
    // Leaving twice must still lead to home just once; the 125 frames cover the way out.
    shop->leave();
    frames(125);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(Dialogs, TheShopOverThePlayScreenLeavesTheSameBoard) {
    videosReady(true);
    GameScene* game = play("PRAWN", 3);
    tap(game->controls()->findByName("Button_2_0_3"));  // no hints: the shop
    // The shop is added to the play screen as a child, not run as a scene, and being topmost it is
    // the last child.
    auto* shop = dynamic_cast<ShopScene*>(game->getChildren().back());
    ASSERT_NE(shop, nullptr);
    frames(70);
    tap(shop->videoButton());
    answerVideo(1);
    frames(1);
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    backKey();  // the reward dialog on top first, then the shop
    frames(70);
    // The first back key took only the reward dialog, so the shop is the last child again and
    // needs a back key of its own.
    EXPECT_NE(dynamic_cast<ShopScene*>(game->getChildren().back()), nullptr);
    backKey();
    frames(125);
    EXPECT_EQ(running(), game);
    EXPECT_EQ(dynamic_cast<ShopScene*>(game->getChildren().back()), nullptr);
}

TEST_F(Dialogs, TheShopOverThePlayScreenIsModalAndOpensOnce) {
    GameScene* game = play("PRAWN", 3);
    Node* hint = game->controls()->findByName("Button_2_0_3");
    auto shops = [&] {
        int n = 0;
        // Each comparison adds 1 for a shop and 0 for another child, so a second shop would show
        // up as 2.
        for (Node* c : game->getChildren()) n += dynamic_cast<ShopScene*>(c) != nullptr;
        return n;
    };
    tap(hint);  // no hints: the shop
    frames(70);
    // This tap falls on the hint button under the open shop and must not get through to open
    // another.
    tap(hint);
    frames(70);
    EXPECT_EQ(shops(), 1);
    tap(game->controls()->findByName("Button_2_0_2"));
    EXPECT_EQ(game->getChildByName("set"), nullptr);
    std::string error;
    // A move known to be valid is worked out first, so a failed drag can be put down to the shop
    // covering the board.
    auto move = automation::nextMove(*game->board(), error);
    ASSERT_TRUE(move) << error;
    drag(move->from, move->to);
    frames(30);
    EXPECT_FALSE(automation::isPlaced(*game->board(), move->color));

    // Once it has gone the board plays again.
    auto* shop = dynamic_cast<ShopScene*>(game->getChildren().back());
    ASSERT_NE(shop, nullptr);
    tap(shop->panel()->findByName("buttonExit"));
    frames(125);
    EXPECT_EQ(shops(), 0);
    // The same move as before now lands, which shows that the shop alone had stopped it.
    drag(move->from, move->to);
    frames(30);
    EXPECT_TRUE(automation::isPlaced(*game->board(), move->color));
}

TEST_F(Dialogs, BannersSlideInTwoSecondsApart) {
    Node* host = running();
    MissionBanner banners;
    // Three banners are asked for in the same instant; they must queue rather than appear
    // together.
    for (const char* id : {"CORAL", "IRON_CROWN", "SEA_MISSION_1"}) banners.showMissionComplete(host, id);
    auto shown = [&] {
        int n = 0;
        for (Node* c : host->getChildren()) n += c->findByName("blueMission_1") != nullptr;
        return n;
    };
    frames(1);
    EXPECT_EQ(shown(), 1);
    // The totals run to 1, 120 and 240 frames, so the second banner is there by two seconds and
    // the third by four.
    frames(119);
    EXPECT_EQ(shown(), 2);
    frames(120);
    EXPECT_EQ(shown(), 3);
    Node* banner = host->getChildren().front()->findByName("blueMission_1");
    auto* name = static_cast<Text*>(banner->findByName("acheivementName"));
    EXPECT_EQ(name->getString(), "Coral Rescue");
    float h = banner->getContentSize().height;
    // The position is the banner's centre, so its top edge rests 40 below the top of the 1280
    // window.
    EXPECT_NEAR(banner->getPositionY(), 1280 - h / 2 - 40, 0.5);  // settled for its 5 s
}

}  // namespace
