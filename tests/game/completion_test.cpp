#include <algorithm>

#include "PlayScreenFixture.h"

#include "app/Achievements.h"
#include "app/Calendar.h"
#include "app/RandomStreams.h"
#include "engine/ui/BitmapText.h"
#include "puzzle/Board.h"
#include "rewards/DailyPuzzlesScene.h"
#include "rewards/HintRewardDialog.h"
#include "rewards/RescueLayer.h"
#include "selection/LevelScene.h"
#include "selection/ResultsLayer.h"

using namespace eng;

namespace {

class Completion : public PlayScreenTest {
 protected:
    void TearDown() override {
        Calendar::getInstance()->setClock(nullptr);
        PlayScreenTest::TearDown();
    }
};

TEST_F(Completion, AFirstCompletionStoresProgressAndAStarOnce) {
    saved::setInt("CORAL", 4);
    GameScene* game = play("CORAL", 5);
    game->showWinOutcome();
    EXPECT_EQ(saved::getInt("CORAL", 0), 5);
    EXPECT_EQ(saved::get(keys::starNumber), 1);
    for (const char* id : achievements::starNames) EXPECT_EQ(achievements::counter(id), 1) << id;
    ASSERT_NE(childOf<ResultsLayer>(game), nullptr);
    EXPECT_EQ(childOf<ResultsLayer>(game)->level(), 5);

    game->showWinOutcome();  // the same level again: nothing stored changes
    EXPECT_EQ(saved::getInt("CORAL", 0), 5);
    EXPECT_EQ(saved::get(keys::starNumber), 1);
}

TEST_F(Completion, TheEightiethStarOpensTheDeepGroup) {
    saved::set(keys::starNumber, 79);
    GameScene* game = play("PRAWN", 3);
    game->showWinOutcome();
    EXPECT_TRUE(saved::get(keys::hasSenior));
    saved::setBool("HasSenior", false);
    game = play("PRAWN", 4);
    game->showWinOutcome();  // 80 → 81 leaves it alone
    EXPECT_FALSE(saved::get(keys::hasSenior));
}

TEST_F(Completion, LevelEightyRescuesTheFishOnce) {
    saved::setInt("OCTOPUS", 79);
    saved::set(keys::starNumber, 10);
    GameScene* game = play("OCTOPUS", 80);
    game->showWinOutcome();
    EXPECT_TRUE(saved::getBool("SAVE_FISH_OCTOPUS", false));
    EXPECT_EQ(saved::getInt("OCTOPUS", 0), 80);
    EXPECT_NE(childOf<RescueLayer>(game), nullptr);
    EXPECT_EQ(childOf<ResultsLayer>(game), nullptr);
    EXPECT_FALSE(game->board()->isVisible());
    EXPECT_EQ(achievements::state("OCTOPUS"), achievements::reached);
    // The rescue's star is counted once.
    EXPECT_EQ(saved::get(keys::starNumber), 11);
    for (const char* id : achievements::starNames) EXPECT_EQ(achievements::counter(id), 1) << id;

    game = play("OCTOPUS", 80);
    game->showWinOutcome();
    EXPECT_NE(childOf<ResultsLayer>(game), nullptr);
    EXPECT_EQ(saved::get(keys::starNumber), 11);
}

TEST_F(Completion, ADailyPuzzleRecordsTheDayAndRewardsItsDifficulty) {
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2026, 12, 23));
    saved::set(keys::pointOut, 1);
    GameScene* game = play("Hard", 12, true);
    game->showWinOutcome();
    EXPECT_EQ(saved::getInt("HardDailyDay", 0), 357);
    EXPECT_EQ(saved::get(keys::pointOut), 4);
    auto* problems = dynamic_cast<DailyPuzzlesScene*>(running());
    ASSERT_NE(problems, nullptr);
    auto* reward = childOf<HintRewardDialog>(problems);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(static_cast<BitmapText*>(reward->findByName("BitmapFontLabel_17"))->getString(), "3");
    EXPECT_EQ(saved::getInt("Hard", 0), 0);  // no set progress, no star
    EXPECT_EQ(saved::get(keys::starNumber), 0);
    EXPECT_FALSE(Calendar::getInstance()->isPuzzleReady(2));
}

// A daily puzzle won on a day before the one its difficulty recorded (the clock moved back under
// an open play screen) earns nothing and leaves the later day recorded.
TEST_F(Completion, ADailyPuzzleWonBeforeItsRecordedDayEarnsNothing) {
    Calendar* tool = Calendar::getInstance();
    ASSERT_TRUE(tool->setFixedDate(2026, 12, 24));
    tool->recordToday("HardDailyDay");
    ASSERT_TRUE(tool->setFixedDate(2026, 12, 23));
    saved::set(keys::pointOut, 1);
    play("Hard", 12, true)->showWinOutcome();
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    EXPECT_EQ(achievements::counter("SAILOR"), 0);
    EXPECT_EQ(saved::getInt("HardDailyDay", 0), 358);
    EXPECT_EQ(saved::getInt("HardDailyDays", 0), 20811);  // 24 December 2026
    ASSERT_NE(dynamic_cast<DailyPuzzlesScene*>(running()), nullptr);
}

TEST_F(Completion, TheFifthDailyPuzzleMakesASailor) {
    for (int day = 1; day <= 6; ++day) {
        GameScene* game = play("Easy", day, true);
        game->showWinOutcome();
        if (day == 5) {
            EXPECT_EQ(achievements::state("SAILOR"), achievements::reached);
            EXPECT_EQ(static_cast<DailyPuzzlesScene*>(running())->banners().queued(), 1);
        }
    }
    EXPECT_EQ(achievements::counter("SAILOR"), 5);
}

// Analytics hear of a win at the winning drop, once: the finish first, then the next level
// unlocked, but only when the win is new; a replay, the fish rescue and a daily puzzle unlock nothing.
TEST_F(Completion, AWinReportsItsFinishAndOnlyANewOneUnlocksTheNextLevel) {
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2026, 12, 23));
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* set;
        int level;
        int progress;  // the set's stored progress before the win
        bool daily;
        Lines reports;
    } cases[] = {
        {"first win", "PRAWN", 3, 2, false, {"Finish Level:PRAWN-3 and Score Is 0", "Unlock Level:PRAWN-4"}},
        {"first win ahead of the progress", "CORAL", 5, 1, false, {"Finish Level:CORAL-5 and Score Is 0", "Unlock Level:CORAL-6"}},
        {"replay of a done level", "PRAWN", 3, 7, false, {"Finish Level:PRAWN-3 and Score Is 0"}},
        {"replay of the last done level", "PRAWN", 3, 3, false, {"Finish Level:PRAWN-3 and Score Is 0"}},
        {"fish rescue", "PRAWN", 80, 79, false, {"Finish Level:PRAWN-80 and Score Is 0"}},
        {"daily puzzle", "Hard", 12, 0, true, {"Finish Level:Hard-12 and Score Is 0"}},
    };
    auto reports = [] {
        Lines found;
        for (const std::string& line : eng::logsink::lines())
            if (line.starts_with("Finish Level:") || line.starts_with("Unlock Level:")) found.push_back(line);
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        randomStreams::seed(5);
        saved::setInt(c.set, c.progress);
        GameScene* game = play(c.set, c.level, c.daily);
        if (game->board()->isSolved()) {  // a done level opens solved: restart it
            tap(game->controls()->findByName("Button_2_0_4"));
            frames(60);
        }
        eng::logsink::clear();
        ASSERT_TRUE(solve(game->board()));
        EXPECT_EQ(reports(), c.reports) << "at the winning drop";
        frames(60 * 6);  // through the win sequence to what follows it
        EXPECT_EQ(reports(), c.reports) << "after the win sequence";
    }
}

// The back key a moment after the winning drop leaves at once, and the win is the player's all the same.
TEST_F(Completion, BackDuringTheWinSequenceLeavesAndKeepsTheWin) {
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2026, 12, 23));
    struct Case {
        const char* set;
        int level;
        bool daily;
    };
    for (const Case& c : {Case{"PRAWN", 3, false}, Case{"Hard", 12, true}}) {
        SCOPED_TRACE(c.set);
        saved::setInt("PRAWN", 2);
        saved::set(keys::starNumber, 19);
        saved::set(keys::pointOut, 1);
        for (const char* id : achievements::starNames) saved::setInt(keys::achievementProgressKey(id), 19);
        eng::logsink::clear();
        GameScene* game = play(c.set, c.level, c.daily);
        ASSERT_TRUE(solve(game->board()));
        frames(18);  // 0.3 s into the sequence
        backKey();
        frames(1);
        if (c.daily) {
            EXPECT_NE(dynamic_cast<DailyPuzzlesScene*>(running()), nullptr);
            EXPECT_EQ(saved::getInt("HardDailyDay", 0), 357);
            EXPECT_EQ(saved::get(keys::pointOut), 4);  // the puzzle's three hints
            EXPECT_EQ(achievements::counter("SAILOR"), 1);
            EXPECT_EQ(saved::get(keys::starNumber), 19);
        } else {
            EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
            EXPECT_EQ(saved::getInt("PRAWN", 0), 3);
            EXPECT_EQ(saved::get(keys::starNumber), 20);
            for (const char* id : achievements::starNames) EXPECT_EQ(achievements::counter(id), 20) << id;
            EXPECT_EQ(achievements::state("UNLOCK_EASY"), achievements::reached);
            const auto& lines = eng::logsink::lines();
            auto finish = std::find(lines.begin(), lines.end(), "Finish Level:PRAWN-3 and Score Is 0");
            auto unlock = std::find(lines.begin(), lines.end(), "Unlock Level:PRAWN-4");
            EXPECT_NE(unlock, lines.end());
            EXPECT_LT(finish, unlock);
        }
        settings.reopen();  // the next launch
        if (c.daily) {
            EXPECT_EQ(saved::get(keys::pointOut), 4);
        } else {
            EXPECT_EQ(saved::getInt("PRAWN", 0), 3);
            EXPECT_EQ(saved::get(keys::starNumber), 20);
        }
    }
}

// The back key while the rescued fish fetches its chest: the rescue's hints are the player's.
TEST_F(Completion, BackDuringTheRescueKeepsItsHints) {
    randomStreams::seed(5);
    saved::setInt("PRAWN", 79);
    saved::set(keys::pointOut, 2);
    GameScene* game = play("PRAWN", 80);
    ASSERT_TRUE(solve(game->board()));
    frames(240);  // 4 s after the last piece
    ASSERT_NE(childOf<RescueLayer>(game), nullptr);
    int granted = childOf<RescueLayer>(game)->rewardCount();
    backKey();
    frames(1);
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
    EXPECT_TRUE(saved::getBool("SAVE_FISH_PRAWN", false));
    EXPECT_GE(granted, 2);
    EXPECT_LE(granted, 5);
    EXPECT_EQ(saved::get(keys::pointOut), 2 + granted);

    // Played again, level 80 is an ordinary win: no second rescue, no more hints.
    game = play("PRAWN", 80);
    tap(game->controls()->findByName("Button_2_0_4"));  // a completed level opens solved: restart it
    frames(60);
    ASSERT_TRUE(solve(game->board()));
    frames(60 * 6);
    EXPECT_EQ(childOf<RescueLayer>(game), nullptr);
    EXPECT_NE(childOf<ResultsLayer>(game), nullptr);
    EXPECT_EQ(saved::get(keys::pointOut), 2 + granted);
}

}  // namespace
