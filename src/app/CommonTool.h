// Process-wide helper: the calendar checks behind the daily sign-in and the four
// daily puzzles, and which group of sets the player entered from home. Day values
// are the local day of the year plus one (1 … 366); 0 means never.
#pragma once

#include <ctime>
#include <functional>

class CommonTool {
 public:
    static CommonTool* getInstance();

    // The local calendar time now (callers use tm_yday, 0 … 365).
    std::tm getcurrTime() const;

    bool isDailyReady() const;
    // The last sign-in was yesterday in the same calendar year, or never.
    bool isContinuous() const;
    bool isEasyReady() const;
    bool isNormalReady() const;
    bool isHardReady() const;
    bool isExpertReady() const;
    // The value writers store: today's day of the year plus one.
    int todayValue() const { return getcurrTime().tm_yday + 1; }

    // The clock: the system's local time unless replaced (tests, the program's --today).
    void setClock(std::function<std::tm()> clock) { m_clock = std::move(clock); }
    // A fixed local date; false when it is not a real date.
    bool setFixedDate(int year, int month, int day);

    bool m_isHard = false;

 private:
    bool readyFor(const char* difficulty) const;
    std::function<std::tm()> m_clock;
};
