// The home screen: locks, markers, where each button leads, the back key, the
// window fit and the recommended-game icon.
#include <filesystem>
#include <fstream>

#include "PlayScreenFixture.h"
#include "app/Calendar.h"
#include "engine/io/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "home/HomeScene.h"
#include "home/ShopScene.h"
#include "platform/SDKUtil.h"
#include "rewards/AchievementScene.h"
#include "rewards/DailyPuzzlesScene.h"
#include "rewards/DailyScene.h"
#include "rewards/StarsNeededDialog.h"
#include "selection/LevelScene.h"

using namespace eng;

namespace {

// Opens home and finds its parts for the tests. Home works out its locks and markers when it is
// created, so a test sets the saved values first and then calls open() again to see them.
class Home : public DatedPlayScreenTest {
 protected:
    // Home, dropped into place unless told (its buttons take touches from then on).
    HomeScene* open(bool settle = true) {
        Stage::instance().replaceScene(HomeScene::createScene());
        auto* home = dynamic_cast<HomeScene*>(running());
        // EXPECT is used because an ASSERT needs a function returning void. When the scene is not
        // home, the failure is reported and null is handed back.
        EXPECT_NE(home, nullptr);
        if (settle) frames(61);
        return home;
    }
    static Button* button(HomeScene* home, const char* name) {
        // Looks among the direct children of the root and gives null when the name is missing or
        // belongs to something other than a button.
        return dynamic_cast<Button*>(home->root()->getChildByName(name));
    }
    static StarsNeededDialog* prompt(HomeScene* home) {
        for (Node* c : home->getChildren())
            if (auto* p = dynamic_cast<StarsNeededDialog*>(c)) return p;
        return nullptr;
    }
    // The wiggling sprite the screen put at that point of the button, if any.
    static Sprite* markerAt(Button* b, Vec2 at) {
        for (Node* c : b->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(c);
            // The position must match exactly, so callers build it with the same sums as the
            // screen does. A running action tells the marker from still artwork at the same place.
            if (s && s->getPosition() == at && s->getNumberOfRunningActions() > 0) return s;
        }
        return nullptr;
    }
    static int today() { return Calendar::getInstance()->todayValue(); }
};

TEST_F(Home, TheDifficultGroupOpensAtEightyStarsOrWithSenior) {
    struct Case {
        int stars;
        bool senior, open;
    } cases[] = {{79, false, false}, {80, false, true}, {0, true, true}};
    for (const Case& c : cases) {
        saved::set(keys::starNumber, c.stars);
        saved::set(keys::hasSenior, c.senior);
        HomeScene* home = open();
        Button* hard = button(home, "Button_2_0_0");
        EXPECT_EQ(hard->getNormalPicture() == "CSBResouse/HomeResouse/HardButton.png", c.open) << c.stars;
        EXPECT_EQ(hard->getChildByName("HomeLock_1")->isVisible(), !c.open) << c.stars;
        tap(hard);
        if (c.open) {
            auto* levels = dynamic_cast<LevelScene*>(running());
            ASSERT_NE(levels, nullptr) << c.stars;
            EXPECT_TRUE(levels->isHard());
        } else {
            ASSERT_NE(prompt(home), nullptr);
            // The prompt names the stars still missing: 80 - 79 = 1. The case with senior never
            // gets here.
            EXPECT_EQ(prompt(home)->number(), 1);
            EXPECT_FALSE(prompt(home)->findByName("Button_6")->isVisible());  // mode 0
            EXPECT_EQ(running(), home);
        }
    }
}

TEST_F(Home, TheDailyPuzzlesOpenAtTwentyStarsAndTheHintIconSaysTodaysIsWaiting) {
    saved::set(keys::starNumber, 19);
    HomeScene* home = open();
    Button* daily = button(home, "Button_2_0");
    EXPECT_EQ(daily->getNormalPicture(), "CSBs/CSBResouse/HomeResouse/DailyLock.png");
    // Kept for the later checks, which open new homes but look for the marker at the same corner.
    Size b = daily->getContentSize();
    EXPECT_EQ(markerAt(daily, {b.width - 40, b.height}), nullptr);
    tap(daily);
    ASSERT_NE(prompt(home), nullptr);
    // One star short again: 20 - 19 = 1.
    EXPECT_EQ(prompt(home)->number(), 1);
    EXPECT_TRUE(prompt(home)->findByName("Button_6")->isVisible());  // mode 1

    saved::set(keys::starNumber, 20);
    home = open();
    daily = button(home, "Button_2_0");
    EXPECT_NE(daily->getNormalPicture(), "CSBs/CSBResouse/HomeResouse/DailyLock.png");
    Sprite* hint = markerAt(daily, {b.width - 40, b.height});
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->getScale(), 0.5f);
    EXPECT_GT(daily->getNumberOfRunningActions(), 0);  // the pulse
    tap(daily);
    EXPECT_NE(dynamic_cast<DailyPuzzlesScene*>(running()), nullptr);

    // Today's Easy puzzle done: nothing waits below 240 stars, whatever the sign-in state.
    saved::setInt(keys::dailyDayKey("Easy"), today());
    home = open();
    EXPECT_EQ(markerAt(button(home, "Button_2_0"), {b.width - 40, b.height}), nullptr);
    // At 240 stars Normal opens too. Its puzzle has not been done today, so the marker comes back
    // although Easy is finished.
    saved::set(keys::starNumber, 240);
    home = open();
    EXPECT_NE(markerAt(button(home, "Button_2_0"), {b.width - 40, b.height}), nullptr);  // Normal is open
}

TEST_F(Home, RedDotsMarkTheSignInTheOpenDifficultGroupAndAClaimableAchievement) {
    struct Case {
        const char* button;
        // Offset from the button's top right corner: {-20, -20} stands for the point (width - 20,
        // height - 20).
        Vec2 fromTopRight;
        // The scale at which the dot rests, compared with the sprite's scale while it wiggles.
        float resting;
    } dots[] = {{"Button_2_0_4", {-20, -20}, 0.7f}, {"Button_2_0_0", {-40, 0}, 1.0f}, {"Button_1", {-10, 0}, 0.7f}};
    auto dotOf = [](HomeScene* home, const Case& c) {
        Button* b = button(home, c.button);
        Size s = b->getContentSize();
        return markerAt(b, {s.width + c.fromTopRight.x, s.height + c.fromTopRight.y});
    };

    HomeScene* home = open();  // never signed in, 0 stars, nothing reached
    EXPECT_NE(dotOf(home, dots[0]), nullptr);
    EXPECT_EQ(dotOf(home, dots[1]), nullptr);
    EXPECT_EQ(dotOf(home, dots[2]), nullptr);

    // These three values turn the picture round: signing in today takes the first dot away, while
    // the senior flag and the achievement state of 1 bring out the other two.
    saved::set(keys::lastDailyDay, today());
    saved::set(keys::hasSenior, true);
    saved::setInt(keys::achievementStateKey("PRAWN"), 1);
    home = open();
    EXPECT_EQ(dotOf(home, dots[0]), nullptr);
    for (const Case& c : {dots[1], dots[2]}) {
        Sprite* dot = dotOf(home, c);
        ASSERT_NE(dot, nullptr) << c.button;
        EXPECT_FLOAT_EQ(dot->getScale(), c.resting) << c.button;
    }
    EXPECT_GT(button(home, "Button_1")->getNumberOfRunningActions(), 0);  // the pulse

    // State 1 means reached but not claimed, state 2 claimed; only the former earns a dot.
    saved::setInt(keys::achievementStateKey("PRAWN"), 2);  // claimed: nothing waits
    EXPECT_EQ(dotOf(open(), dots[2]), nullptr);
}

TEST_F(Home, EachButtonLeadsToItsScreen) {
    // Enough stars that no lock gets in the way of the buttons tapped here.
    saved::set(keys::starNumber, 200);
    HomeScene* home = open();
    EXPECT_EQ(audio->currentMusic(), "Audio/MainBG.mp3");
    EXPECT_FALSE(button(home, "Button_2_0_2")->isVisible());
    EXPECT_TRUE(button(home, "Button_2_0_3")->isVisible());

    tap(button(home, "Button_2_0_1"));
    Node* settings = home->getChildByName("set");
    ASSERT_NE(settings, nullptr);
    // The settings open as a layer over home, so home is still running. The screens below replace
    // it, which is why each of those taps starts with a new open().
    EXPECT_EQ(settings->getLocalZOrder(), HomeScene::kDialogZ);

    tap(button(open(), "Button_2"));
    auto* levels = dynamic_cast<LevelScene*>(running());
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->isHard());

    tap(button(open(), "Button_2_0_4"));
    EXPECT_NE(dynamic_cast<DailyScene*>(running()), nullptr);
    tap(button(open(), "Button_2_0_3"));
    EXPECT_NE(dynamic_cast<ShopScene*>(running()), nullptr);
    tap(button(open(), "Button_1"));
    auto* trophies = dynamic_cast<AchievementScene*>(running());
    ASSERT_NE(trophies, nullptr);
    // The trophies can be reached from more than one place, so the screen remembers where its way
    // back leads.
    EXPECT_EQ(trophies->returnsTo(), navigation::Back::home);

    home = open();  // without a platform every channel counts as the store's
    ASSERT_NE(home->moveGameButton(), nullptr);
    EXPECT_EQ(home->moveGameButton()->getParent(), home->root());
    EXPECT_EQ(home->moveGameButton()->getPosition(), Vec2(680, 380));
    tap(home->moveGameButton());
    EXPECT_TRUE(logsink::contains("moveGame"));
}

TEST_F(Home, AScreenWhoseSceneFileIsMissingOrDamagedIsPassedOverWithALogLine) {
    namespace fs = std::filesystem;
    // The damage is done to a copy of the resources, so the real ones are left alone.
    const fs::path csbs = copyOfResources() / "CSBs";
    saved::set(keys::starNumber, 20);  // the daily puzzles are open
    struct Screen {
        const char* file;
        const char* button;  // on the home screen
    };
    const Screen screens[] = {{"DailyScene.csb", "Button_2_0_4"}, {"AchievementScene.csb", "Button_1"},
                              {"ShopScene.csb", "Button_2_0_3"}, {"PuzzleProblemScene.csb", "Button_2_0"}};
    // Null stands for no file at all and has to come first, while the file is still moved away;
    // the two texts are then written in its place.
    const char* damages[] = {nullptr, "<scene><node", "<scene width=\"800\" height=\"1280\"/>"};  // gone, torn, no panel
    for (const Screen& s : screens) {
        const fs::path file = csbs / s.file, kept = csbs / "kept";
        fs::rename(file, kept);
        for (const char* damage : damages) {
            SCOPED_TRACE(std::string(s.file) + ": " + (damage ? damage : "missing"));
            // The stream is a temporary that closes at the end of the statement, so the text is on
            // disk before home tries to read it.
            if (damage) std::ofstream(file) << damage;
            // Emptied for each damage, or the line logged for the one before would satisfy the
            // check.
            logsink::clear();
            tap(button(open(), s.button));
            frames(1);
            auto* home = dynamic_cast<HomeScene*>(running());
            // Passing a screen over must leave a home running, not an empty or half-built scene.
            ASSERT_NE(home, nullptr);
            EXPECT_TRUE(logsink::contains("CSBs/" + std::string(s.file) + " is missing or damaged: the screen is passed over"));
            // Gives home time to drop into place again, since its buttons take no touches before
            // that.
            frames(61);
            tap(button(home, "Button_2_0_1"));  // a home that takes touches
            EXPECT_NE(home->getChildByName("set"), nullptr);
        }
        // Renaming replaces the damaged file, so the next screen is tried with this one whole
        // again.
        fs::rename(kept, file);
    }
}

TEST_F(Home, WinNumIsStoredAsZeroOnlyWhenAbsent) {
    open();
    EXPECT_EQ(saved::get(keys::winNum), 0);
    // A value other than zero shows that opening home a second time does not reset the count.
    saved::set(keys::winNum, 5);
    open();
    EXPECT_EQ(saved::get(keys::winNum), 5);
}

TEST_F(Home, BackClosesTheSettingsFirstThenAsksThePlatform) {
    HomeScene* home = open();
    tap(button(home, "Button_2_0_1"));
    ASSERT_NE(home->getChildByName("set"), nullptr);
    backKey();
    frames(1);
    EXPECT_EQ(home->getChildByName("set"), nullptr);
    // The first press must be used up by the settings. The log line marks a press handed on to the
    // platform, and it may appear only after the second.
    EXPECT_FALSE(logsink::contains("You pressed KEY_BACK"));
    EXPECT_EQ(running(), home);
    backKey();
    EXPECT_TRUE(logsink::contains("You pressed KEY_BACK"));
}

TEST_F(Home, TheScreenFitsTheWindowAndDropsIntoPlace) {
    struct Case {
        // The scale is the height over 1280, at most 1: 1067 gives about 0.834, while 1422 stays
        // at 1 and only moves the centre.
        float height, scale;
    } cases[] = {{1136, 1136.0f / 1280}, {1067, 1067.0f / 1280}, {1280, 1}, {1422, 1}};
    for (const Case& c : cases) {
        window(c.height);
        // Opened without settling, so that the start of the drop can be seen: 150 above its
        // resting place and fully transparent.
        HomeScene* home = open(false);
        Node* root = home->root();
        EXPECT_NEAR(root->getScale(), c.scale, 1e-5) << c.height;
        EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_NEAR(root->getPositionY(), c.height / 2 + 150, 1e-3) << c.height;
        EXPECT_EQ(root->getOpacity(), 0);
        ASSERT_NE(home->timeline(), nullptr);
        // After 62 frames the drop of 60 is over and the pause of 6 still runs, so the timeline
        // must be standing still. Six more make 68, past the 66 at which the loop starts.
        frames(62);
        EXPECT_FALSE(home->timeline()->isPlaying());
        frames(6);  // 1 s in, 0.1 s held, then the loop
        EXPECT_NEAR(root->getPositionY(), c.height / 2, 1e-3) << c.height;
        EXPECT_EQ(root->getOpacity(), 255);
        EXPECT_TRUE(home->timeline()->isPlaying());
    }
}

TEST_F(Home, OnTallWindowsTheTopKeepsToTheTopEdgeAndTheBottomRowsToTheBottomClearOfTheSafeInsets) {
    struct Case {
        // With 1867, 96 and 70 the settings button belongs at 1867 - 96 - 110 = 1661 and the
        // lowest row at 225 + 70 = 295.
        float height, top, bottom;
    } cases[] = {{1280, 0, 0}, {1867, 0, 0}, {1867, 96, 70}, {1422, 40, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.top << " " << c.bottom);
        window(c.height);
        Stage::instance().setSafeInsets({c.top, c.bottom});
        HomeScene* home = open();
        frames(70);  // dropped in, the loop running
        auto y = [&](const char* name) {
            Node* n = home->root()->getChildByName(name);
            // The name is looked up directly under the root, so the root is the parent whose space
            // the position is in; converting from there includes its scale and offset.
            return home->root()->convertToWorldSpace(n->getPosition()).y;
        };
        float spare = c.height - 1280;
        EXPECT_NEAR(y("Button_2_0_1"), c.height - c.top - (1280 - 1170), 0.01);  // settings, top right
        EXPECT_NEAR(y("Button_3"), c.height - c.top - (1280 - 1165), 0.01);
        EXPECT_NEAR(y("Button_1"), 225 + c.bottom, 0.01);  // the lowest row
        EXPECT_NEAR(y("Button_2_0"), 440 + c.bottom, 0.01);
        // The middle button takes half of the spare height and half of the difference between the
        // insets: 800 + 587 / 2 + (70 - 96) / 2 = 1080.5 in the third case.
        EXPECT_NEAR(y("Button_2"), 800 + spare / 2 + (c.bottom - c.top) / 2, 0.01);  // centred between
        // The title's timeline sways it about its new place.
        EXPECT_GE(y("title"), c.height - c.top - 250 - 0.01);
        // The sway covers a band of 14, from 250 to 236 below the inset top, so the title is
        // checked against both ends instead of one point.
        EXPECT_LE(y("title"), c.height - c.top - 236 + 0.01);
    }
}

TEST_F(Home, TheIconArrivesAsAPictureBesideItsBannerAndOnlyARealPictureCounts) {
    namespace fs = std::filesystem;
    fs::path dir = settings.dir() / "icons";
    fs::create_directories(dir);
    fs::path picture = dir / "ikonë_图.png";  // the platform's path reaches us unchanged
    fs::copy_file(fs::path(REEF_RES_DIR) / "finger.png", picture);
    fs::path junk = dir / "junk.png";
    // A file that exists but cannot be decoded, to tell a check for a real picture from a mere
    // check that the file is there.
    std::ofstream(junk) << "not a picture";

    HomeScene* home = open();
    Button* slot = home->iconButton();
    ASSERT_NE(slot, nullptr);
    // The button has children of its own, so additions are counted from here and the new nodes are
    // found by this index.
    size_t bare = slot->getChildrenCount();
    // An empty path, a missing file and a file that is no picture: none of them may add anything
    // to the button.
    for (const fs::path& p : {fs::path(), dir / "missing.png", junk}) {
        SDKUtil::getInstance()->OnTextResponse(p.string());
        EXPECT_EQ(slot->getChildrenCount(), bare) << p;
    }
    EXPECT_TRUE(logsink::contains("the file of NativeIcon doesn't exist!"));
    EXPECT_FALSE(logsink::contains("web image has already created"));

    SDKUtil::getInstance()->OnTextResponse(picture.string());
    EXPECT_TRUE(logsink::contains("the path of NativeIcon: " + picture.string()));
    ASSERT_EQ(slot->getChildrenCount(), bare + 2);
    Size b = slot->getContentSize();
    // The icon is added first and the banner after it, and the two indices depend on that order.
    Node* icon = slot->getChildren()[bare];
    Node* banner = slot->getChildren()[bare + 1];
    EXPECT_EQ(icon->getContentSize(), b);
    EXPECT_EQ(icon->getPosition(), Vec2(b.width / 2, b.height / 2));
    EXPECT_EQ(banner->getAnchorPoint(), Vec2(0, 0.5f));  // beside the icon, clear of the top edge
    // The banner starts 6 to the right of the button, at three quarters of its height; its anchor
    // in the middle of the left edge makes this the point where it begins.
    EXPECT_EQ(banner->getPosition(), Vec2(b.width + 6, b.height * 0.75f));

    SDKUtil::getInstance()->OnTextResponse(picture.string());  // a second answer: a second pair
    // The earlier pair is not replaced: two answers leave four nodes more than at the start.
    EXPECT_EQ(slot->getChildrenCount(), bare + 4);
}

}  // namespace
