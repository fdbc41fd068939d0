/*
 * Drives the daily puzzles screen, mostly by taps, and checks which of its four boxes open, which
 * level they start and when a finished one may be played again. Each test runs on a fixed date;
 * most store a star number, put the screen on the stage and read the outcome from the running
 * scene, from GameScene::shown() and from the saved values. The date and the stars go in before
 * the screen is made, because its look depends on both. Two tests take level or scene files away
 * and expect the player to stay put or land at home.
 */
#include "PlayScreenFixture.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Achievements.h"
#include "app/Calendar.h"
#include "app/Navigation.h"
#include "app/RandomStreams.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Picture.h"
#include "home/HomeScene.h"
#include "rewards/DailyPuzzlesScene.h"
#include "rewards/StarsNeededDialog.h"

using namespace eng;

namespace {

// The date is pinned to 10 March 2026, so a run that passes midnight cannot turn a finished puzzle
// into a fresh one halfway through a test.
class DailyPuzzles : public PlayScreenTest {
 protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2026, 3, 10));
    }
    void TearDown() override {
        // The calendar is a shared instance, so the fixed date is taken back here; otherwise it
        // would carry over into the tests that follow.
        Calendar::getInstance()->setClock(nullptr);
        PlayScreenTest::TearDown();
    }
    // The stars are saved before the screen is created, so that its locks are drawn for them. 61
    // frames are just over a second at 60 a second. The null check is an EXPECT because
    // googletest's ASSERT cannot be used in a function that returns a value.
    DailyPuzzlesScene* open(int stars) {
        saved::set(keys::starNumber, stars);
        Stage::instance().replaceScene(DailyPuzzlesScene::createScene());
        frames(61);
        auto* screen = dynamic_cast<DailyPuzzlesScene*>(running());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The boxes are numbered from 85 in the scene file: k = 0 to 3 gives probremYellowBG_85 to
    // probremYellowBG_88. A node that is not found, or is no Widget, comes back as null.
    static Widget* box(DailyPuzzlesScene* s, int k) {
        return dynamic_cast<Widget*>(s->panel()->findByName("probremYellowBG_" + std::to_string(85 + k)));
    }
    // The number of the stars prompt on the screen, or -1.
    static int promptNumber(DailyPuzzlesScene* s) {
        // Only direct children are looked at and the first prompt decides. The -1 keeps "no
        // prompt" apart from a prompt that reads 0, which is also what atoi makes of text without
        // a leading number.
        for (Node* c : s->getChildren())
            if (auto* prompt = dynamic_cast<StarsNeededDialog*>(c))
                return std::atoi(static_cast<BitmapText*>(prompt->findByName("BitmapFontLabel_17"))->getString().c_str());
        return -1;
    }
    // The tick is recognised by the end of its texture's key; a sprite without a texture is passed
    // over before the key is read.
    static bool ticked(Node* box) {
        for (Node* c : box->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c); s && s->getTexture() && s->getTexture()->getKey().ends_with("achiveGou.png"))
                return true;
        return false;
    }
};

TEST_F(DailyPuzzles, EachDifficultyOpensWithItsStars) {
    // The rows amount to prices of 20, 240, 360 and 600 stars. With 19 the prompts ask for 1, 221,
    // 341 and 581 more; 360 is exactly enough for the third box, while the fourth still lacks 600
    // - 360 = 240. The zeros of open boxes are not compared.
    struct Case {
        int stars;
        bool open[4];
        int missing[4];  // what the prompt says for a locked box
    } cases[] = {
        {19, {false, false, false, false}, {1, 221, 341, 581}},
        {20, {true, false, false, false}, {0, 220, 340, 580}},
        {360, {true, true, true, false}, {0, 0, 0, 240}},
        {600, {true, true, true, true}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::to_string(c.stars) + " stars, box " + std::to_string(k));
            // Each box gets a fresh screen, since tapping an open one leaves the daily screen for
            // the puzzle.
            DailyPuzzlesScene* s = open(c.stars);
            Widget* b = box(s, k);
            ASSERT_NE(b, nullptr);
            auto* gift = static_cast<Picture*>(b->getChildByName("gift_1"));
            EXPECT_EQ(gift->getPictureName().ends_with("HomeLock.png"), !c.open[k]);
            EXPECT_EQ(b->getChildByName("light_2")->isVisible(), c.open[k]);
            tap(b);
            if (c.open[k]) {
                ASSERT_NE(GameScene::shown(), nullptr);
                EXPECT_EQ(GameScene::shown()->setName(), daily::kPuzzles[static_cast<size_t>(k)].name);
            } else {
                EXPECT_EQ(promptNumber(s), c.missing[k]);
            }
        }
    }
}

TEST_F(DailyPuzzles, ThePromptCountsTheStarsAtTheTap) {
    // The screen is built with 0 stars, when the third box lacks 360. The 250 saved afterwards
    // must be read at the tap: 360 - 250 = 110.
    DailyPuzzlesScene* s = open(0);
    saved::set(keys::starNumber, 250);
    tap(box(s, 2));
    EXPECT_EQ(promptNumber(s), 110);
}

TEST_F(DailyPuzzles, ADailyPuzzleIsARandomLevelOfItsServingSet) {
    const char* files[] = {"xml/PRAWN.xml", "xml/JELLYFISH.xml", "xml/SHELL_A.xml", "xml/SHELL_B.xml"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        DailyPuzzlesScene* s = open(600);
        // The draw is rehearsed on the daily stream, then the same seed is set again, so the tap
        // must repeat the number already known. A draw from another stream, or an extra draw
        // before this one, would show up as a different level.
        randomStreams::seed(40 + k);
        int expected = randomStreams::below(randomStreams::Stream::daily, 80) + 1;
        randomStreams::seed(40 + k);
        tap(box(s, k));
        GameScene* game = GameScene::shown();
        ASSERT_NE(game, nullptr);
        std::string name = daily::kPuzzles[static_cast<size_t>(k)].name;
        EXPECT_EQ(game->level(), expected);
        EXPECT_TRUE(game->isDaily());
        EXPECT_EQ(game->dailyKey(), name + "DailyDay");
        ASSERT_NE(game->boardElement(), nullptr);
        EXPECT_EQ(game->boardElement()->IntAttribute("level"), expected);
        EXPECT_EQ(game->piecesElement()->IntAttribute("level"), expected);
        EXPECT_EQ(*levelfile::LevelFiles::instance().nameOf(game->boardElement()->GetDocument()), files[k]);
    }
}

// The seed alone decides the daily level, however often the fish and the rescues drew before.
TEST_F(DailyPuzzles, TheSeedGivesTheSameDailyLevelWhateverWasDrawnBefore) {
    // Gives 0 when no puzzle opened, which the check for a level above 0 catches in the first run.
    // The seed is set once the screen is open, so the fish and rescue draws fall between the seed
    // and the tap, where they would disturb a shared sequence.
    auto levelAfter = [&](int fish, int rescues) {
        DailyPuzzlesScene* s = open(600);
        randomStreams::seed(2027);
        for (int i = 0; i < fish; ++i) s->createFish(5);
        for (int i = 0; i < rescues; ++i) achievements::recordRescue("PRAWN");
        tap(box(s, 3));
        return GameScene::shown() ? GameScene::shown()->level() : 0;
    };
    const int level = levelAfter(0, 0);
    ASSERT_GT(level, 0);
    for (auto [fish, rescues] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{300, 3}})
        EXPECT_EQ(levelAfter(fish, rescues), level) << fish << " fish, " << rescues << " rescues";
}

TEST_F(DailyPuzzles, AFinishedPuzzleIsTickedUntilTheNextDay) {
    DailyPuzzlesScene* s = open(20);
    tap(box(s, 0));
    ASSERT_NE(GameScene::shown(), nullptr);
    GameScene::shown()->showWinOutcome();
    frames(61);
    // The win leads back to a daily screen. It is fetched anew, because the old pointer belongs to
    // the screen that the puzzle replaced.
    s = dynamic_cast<DailyPuzzlesScene*>(running());
    ASSERT_NE(s, nullptr);
    Widget* easy = box(s, 0);
    EXPECT_TRUE(ticked(easy));
    EXPECT_FALSE(easy->isTouchEnabled());
    for (const char* hidden : {"probremYellow_3", "light_2", "gift_1"})
        EXPECT_FALSE(easy->getChildByName(hidden)->isVisible()) << hidden;

    // Only the date moves on. The record of 10 March stays in the save and has to stop counting by
    // itself.
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2026, 3, 11));
    s = open(20);
    EXPECT_FALSE(ticked(box(s, 0)));
    tap(box(s, 0));
    EXPECT_NE(GameScene::shown(), nullptr);
}

// Launches on a table of dates: a daily puzzle opens and rewards once on each day later than the
// one it last recorded, across years; an earlier day (the clock moved back) opens nothing.
TEST_F(DailyPuzzles, DateSequencesRewardOncePerNewDay) {
    struct Date {
        int y, m, d;
    };
    struct Case {
        const char* name;
        int oldDay;  // an older file's "EasyDailyDay"
        std::vector<Date> launches;
        std::vector<int> hints;  // from the Easy puzzle at each launch; 0: it does not open
    };
    const Date a{2026, 3, 10}, b{2026, 3, 11};
    // The day value restarts each year: 31 December 2025 is 365 and 1 January 2026 is 1, while 10
    // March is 69 in both 2025 and 2026. The first two rows therefore fail if day values alone are
    // compared. The last row has only the old day value, 31 + 28 + 10 = 69, and must still refuse
    // that same day.
    const Case cases[] = {
        {"new year", 0, {{2025, 12, 31}, {2026, 1, 1}}, {1, 1}},
        {"a year later to the day", 0, {{2025, 3, 10}, {2026, 3, 10}}, {1, 1}},
        {"clock moved back", 0, {a, {2026, 3, 9}, a, b}, {1, 0, 0, 1}},
        {"two dates alternating", 0, {a, b, a, b, a, b, a, b}, {1, 1, 0, 0, 0, 0, 0, 0}},
        {"older file, played that day", 69, {a, b}, {0, 1}},  // 10 March 2026 is day value 69
    };
    const std::string key = keys::dailyDayKey("Easy");
    Calendar* tool = Calendar::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saved::setInt(key, c.oldDay);
        // A full date left by the previous case would decide this one, so it is cleared along with
        // the day value.
        saved::setInt(keys::fullDateKey(key), 0);
        for (size_t i = 0; i < c.launches.size(); ++i) {
            settings.reopen();
            ASSERT_TRUE(tool->setFixedDate(c.launches[i].y, c.launches[i].m, c.launches[i].d));
            DailyPuzzlesScene* s = open(20);
            int before = saved::get(keys::pointOut);
            // Without this, GameScene::shown() could still report the puzzle of the launch before,
            // and a box that stayed shut would look open.
            navigation::forgetPlayScreen();
            tap(box(s, 0));
            if (GameScene::shown()) GameScene::shown()->showWinOutcome();
            EXPECT_EQ(saved::get(keys::pointOut) - before, c.hints[i]) << "launch " << i;
            // After a refused launch the record keeps the later day it already had, so it need not
            // match today.
            if (c.hints[i] == 0) continue;
            EXPECT_EQ(saved::getInt(key, 0), tool->todayValue()) << "launch " << i;
            EXPECT_EQ(saved::getInt("EasyDailyDays", 0), tool->todayDays()) << "launch " << i;
        }
    }
}

TEST_F(DailyPuzzles, AMissingLevelIsNotStarted) {
    // A resource root of its own holds two level files that are well formed but contain no level:
    // one has an empty group, the other no group at all.
    std::filesystem::path res = settings.dir() / "res";
    std::filesystem::create_directories(res / "xml");
    std::ofstream(res / "xml/PRAWN.xml") << "<levels><group></group></levels>";
    std::ofstream(res / "xml/PRAWN2.xml") << "<levels></levels>";
    Files::instance().setRoot(res.string());
    Scene* before = Stage::instance().getRunningScene();
    logsink::clear();
    // The call must report the failure itself; the frame after it gives a scene change, had one
    // been requested, the time to show.
    EXPECT_FALSE(DailyPuzzlesScene::startDaily(0));
    frames(1);
    EXPECT_EQ(Stage::instance().getRunningScene(), before);
    EXPECT_TRUE(logsink::contains("daily puzzle Easy"));
}

TEST_F(DailyPuzzles, WithoutTheirSceneFileAFinishedPuzzleAndTheBackKeyLeadHome) {
    // remove() returns false for a file that does not exist, so the assertion also proves that the
    // path is right and the screen really lost its file.
    ASSERT_TRUE(std::filesystem::remove(copyOfResources() / "CSBs" / "PuzzleProblemScene.csb"));
    GameScene* game = play("Easy", 2, true);
    game->showWinOutcome();
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_GT(saved::get(keys::pointOut), 0);  // the puzzle's hints are kept
    EXPECT_EQ(saved::getInt(keys::dailyDayKey("Easy"), 0), Calendar::getInstance()->todayValue());
    // A second puzzle is left unfinished, so the back key is tested on its own way home and not
    // after a win.
    play("Easy", 3, true);
    backKey();
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_TRUE(logsink::contains("CSBs/PuzzleProblemScene.csb is missing or damaged: the screen is passed over"));
}

TEST_F(DailyPuzzles, TheCloseButtonLeadsHome) {
    DailyPuzzlesScene* s = open(20);
    Node* panel = s->panel();
    tap(panel->findByName("Button_1"));
    // Leaving has two stages: after 60 frames the panel is fully faded, and the home screen is
    // expected only within the 62 that follow.
    frames(60);
    EXPECT_EQ(panel->getOpacity(), 0);
    frames(62);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

}  // namespace
