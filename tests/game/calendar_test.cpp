#include <gtest/gtest.h>

#include "TempSettings.h"
#include "app/Calendar.h"
#include "app/StoredKeys.h"

namespace {

class CalendarChecks : public ::testing::Test {
 protected:
    void TearDown() override { Calendar::getInstance()->setClock(nullptr); }
    static void today(int y, int m, int d) { ASSERT_TRUE(Calendar::getInstance()->setFixedDate(y, m, d)); }
    TempSettings settings{"calendar"};
};

// An older file: the day values alone, read as the day of the year in the current year.
struct SignInCase {
    const char* name;
    // A day of the year without its year, 0 when there has been no sign-in; the last case
    // therefore counts as signed today although a year has passed.
    int lastDay;           // stored "LastDailyDay"
    int y, m, d;           // today
    bool ready, continuous;
};

TEST_F(CalendarChecks, SignInReadinessAndStreak) {
    const SignInCase cases[] = {
        {"never", 0, 2026, 3, 10, true, true},
        {"today", 69, 2026, 3, 10, false, false},       // 10 March 2026 is day 69
        {"yesterday", 68, 2026, 3, 10, true, true},
        {"two days ago", 67, 2026, 3, 10, true, false},
        {"new year after 31 Dec", 365, 2027, 1, 1, true, false},
        {"new year after 31 Dec of a leap year", 366, 2029, 1, 1, true, false},
        {"same day a year earlier", 69, 2027, 3, 10, false, false},
    };
    for (const auto& c : cases) {
        saved::set(keys::lastDailyDay, c.lastDay);
        today(c.y, c.m, c.d);
        EXPECT_EQ(Calendar::getInstance()->isDailyReady(), c.ready) << c.name;
        EXPECT_EQ(Calendar::getInstance()->isContinuous(), c.continuous) << c.name;
    }
}

// The full date beside the day value decides while both name the same day; a day value written
// alone later (a reader that keeps no full date) is read the old way, as in an older file above.
TEST_F(CalendarChecks, TheFullDateDecidesWhileTheDayValueAgrees) {
    struct Case {
        const char* name;
        int lastDay, lastDays;  // "LastDailyDay", "LastDailyDays"
        bool ready, continuous;
    };
    // Today is 10 March 2026: day value 69, 20522 days after 1 January 1970.
    const Case cases[] = {
        {"yesterday", 68, 20521, true, true},
        {"today", 69, 20522, false, false},
        {"the day before a year earlier", 68, 20156, true, false},
        {"the same day a year earlier", 69, 20157, true, false},
        {"a later day: the clock moved back", 70, 20523, false, false},
        {"day value rewritten alone", 69, 20521, false, false},
        {"full date beyond any year", 69, 2147483647, false, false},
    };
    today(2026, 3, 10);
    ASSERT_EQ(Calendar::getInstance()->todayDays(), 20522);
    for (const auto& c : cases) {
        saved::set(keys::lastDailyDay, c.lastDay);
        saved::setInt("LastDailyDays", c.lastDays);
        EXPECT_EQ(Calendar::getInstance()->isDailyReady(), c.ready) << c.name;
        EXPECT_EQ(Calendar::getInstance()->isContinuous(), c.continuous) << c.name;
    }
    today(2026, 1, 1);
    saved::set(keys::lastDailyDay, 365);
    saved::setInt("LastDailyDays", 20453);  // 31 December 2025
    EXPECT_TRUE(Calendar::getInstance()->isDailyReady());
    EXPECT_TRUE(Calendar::getInstance()->isContinuous());
}

TEST_F(CalendarChecks, EachDifficultyHasItsOwnDay) {
    today(2026, 12, 31);
    Calendar* tool = Calendar::getInstance();
    EXPECT_EQ(tool->todayValue(), 365);
    saved::setInt(keys::dailyDayKey("Easy"), tool->todayValue());
    saved::set(keys::lastDailyDay, tool->todayValue());
    EXPECT_FALSE(tool->isPuzzleReady(0));
    EXPECT_TRUE(tool->isPuzzleReady(1));
    EXPECT_TRUE(tool->isPuzzleReady(2));
    EXPECT_TRUE(tool->isPuzzleReady(3));
    today(2027, 1, 1);  // the date changing changes the answers at once
    EXPECT_TRUE(tool->isPuzzleReady(0));
    EXPECT_EQ(tool->todayValue(), 1);
}

TEST_F(CalendarChecks, RejectsImpossibleDates) {
    EXPECT_FALSE(Calendar::getInstance()->setFixedDate(2026, 2, 30));
    EXPECT_FALSE(Calendar::getInstance()->setFixedDate(2026, 13, 1));
    EXPECT_TRUE(Calendar::getInstance()->setFixedDate(2028, 2, 29));
    EXPECT_EQ(Calendar::getInstance()->todayValue(), 60);
    EXPECT_EQ(Calendar::getInstance()->todayDays(), 21243);
}

}  // namespace
