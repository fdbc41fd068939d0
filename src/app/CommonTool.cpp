/*
 * Decides whether the daily sign-in and the four daily puzzles are still open by comparing stored
 * day values with today's. The checks all take the date from getcurrTime(), so replacing m_clock
 * moves them together.
 */
#include "app/CommonTool.h"

#include "app/StoredKeys.h"

CommonTool* CommonTool::getInstance() {
    static CommonTool* tool = new CommonTool();  // lives until exit
    return tool;
}

std::tm CommonTool::getcurrTime() const {
    if (m_clock) return m_clock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

bool CommonTool::setFixedDate(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    // mktime rolls an impossible date over: 30 February comes back as a day in March, no longer
    // matches and is refused, leaving the clock as it was. It also fills in tm_yday, which the day
    // checks read.
    std::tm normalised = date;
    if (std::mktime(&normalised) == -1 || normalised.tm_year != date.tm_year || normalised.tm_mon != date.tm_mon ||
        normalised.tm_mday != date.tm_mday)
        return false;
    m_clock = [normalised] { return normalised; };
    return true;
}

bool CommonTool::isDailyReady() const { return saved::get(keys::lastDailyDay) != todayValue(); }

bool CommonTool::isContinuous() const {
    // Stored values are tm_yday plus one, so yesterday's equals today's tm_yday: on 10 January
    // that is 9, the value stored on the 9th.
    int last = saved::get(keys::lastDailyDay);
    return last == getcurrTime().tm_yday || last == 0;
}

bool CommonTool::readyFor(const char* difficulty) const {
    return saved::getInt(keys::dailyDayKey(difficulty), 0) != todayValue();
}

bool CommonTool::isEasyReady() const { return readyFor("Easy"); }
bool CommonTool::isNormalReady() const { return readyFor("Normal"); }
bool CommonTool::isHardReady() const { return readyFor("Hard"); }
bool CommonTool::isExpertReady() const { return readyFor("Expert"); }
