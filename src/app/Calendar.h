// Process-wide helper: the calendar checks behind the daily sign-in and the four
// daily puzzles. Day values are the local day of the year plus one (1 … 366); 0
// means never. Beside each day value the full date is kept (keys::fullDateKey), so
// the checks know the year.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

class Calendar {
 public:
    static Calendar* getInstance();

    // The local calendar time now (callers use tm_yday, 0 … 365).
    std::tm localTime() const;

    bool isDailyReady() const;
    // The last sign-in was the calendar day before today, or never.
    bool isContinuous() const;
    // Daily puzzle k of daily::kPuzzles can be played today.
    bool isPuzzleReady(int k) const;
    // The value writers store: today's day of the year plus one.
    int todayValue() const { return localTime().tm_yday + 1; }
    // Today's local calendar date as days since 1 January 1970: what the full-date keys hold.
    int todayDays() const;

    // Today is a new day for a day-value key: later than the date it records.
    bool isDayOpen(const std::string& dayKey) const;
    // The clock shows a date before the one the key records (it was moved back): nothing is earned.
    bool isBeforeRecorded(const std::string& dayKey) const;
    // Records today under the day-value key and its full-date key.
    void recordToday(const std::string& dayKey) const;

    // The clock: the system's local time unless replaced (tests, the program's --today).
    void setClock(std::function<std::tm()> clock) { m_clock = std::move(clock); }
    // A fixed local date; false when it is not a real date.
    bool setFixedDate(int year, int month, int day);

 private:
    std::optional<int> recordedDays(const std::string& dayKey) const;
    std::function<std::tm()> m_clock;
};
