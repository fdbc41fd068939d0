/*
 * Decides whether a stored day still counts as today, for the sign-in and the daily puzzles.
 * recordToday() writes two values for a key, and recordedDays() accepts the full date only when it
 * agrees with the day value. The checks compare full dates where they can and otherwise fall back
 * to the day of the year. Each takes the present from localTime(), so a replaced clock governs
 * them all.
 */
#include "app/Calendar.h"

#include <chrono>

#include "app/DailyPuzzles.h"
#include "app/StoredKeys.h"

namespace {

using namespace std::chrono;

// std::tm counts years from 1900 and months from 0, hence the offsets; 2 January 1970 gives 1.
int daysSince1970(const std::tm& t) {
    year_month_day date{year{t.tm_year + 1900}, month{static_cast<unsigned>(t.tm_mon + 1)},
                        day{static_cast<unsigned>(t.tm_mday)}};
    return sys_days{date}.time_since_epoch().count();
}

// Counts from 0 as tm_yday does: 1 January gives 0, 31 December of a leap year 365.
int dayOfYear(sys_days date) { return (date - sys_days{year_month_day{date}.year() / January / 1}).count(); }

}  // namespace

Calendar* Calendar::getInstance() {
    static Calendar* tool = new Calendar();  // lives until exit
    return tool;
}

std::tm Calendar::localTime() const {
    if (m_clock) return m_clock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

int Calendar::todayDays() const { return daysSince1970(localTime()); }

bool Calendar::setFixedDate(int y, int m, int d) {
    // The ranges are checked before the casts, since the chrono types hold only small numbers;
    // ok() below then refuses dates such as 30 February.
    if (y < static_cast<int>(year::min()) || y > static_cast<int>(year::max()) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return false;
    std::tm fixed{};
    fixed.tm_year = y - 1900;
    fixed.tm_mon = m - 1;
    fixed.tm_mday = d;
    fixed.tm_hour = 12;
    // The fixed time never passes through mktime, so the derived fields are filled in here; the
    // day-value checks read tm_yday.
    fixed.tm_yday = dayOfYear(sys_days{date});
    fixed.tm_wday = static_cast<int>(weekday{sys_days{date}}.c_encoding());
    m_clock = [fixed] { return fixed; };
    return true;
}

// The full date counts only while the day value beside it names the same day: a day value
// written alone (an older file, or a reader that knows no other key) is read the old way.
std::optional<int> Calendar::recordedDays(const std::string& dayKey) const {
    std::string fullKey = keys::fullDateKey(dayKey);
    int full = saved::getInt(fullKey, 0);
    auto range = keys::rangeOf(fullKey);
    if (full <= 0 || !range || full > range->high) return std::nullopt;
    // A full date of 31 is 1 February 1970, so the day value beside it must be 32.
    if (dayOfYear(sys_days{days{full}}) + 1 != saved::getInt(dayKey, 0)) return std::nullopt;
    return full;
}

bool Calendar::isDayOpen(const std::string& dayKey) const {
    std::tm now = localTime();
    // Strictly later, so a clock moved back does not open the day again.
    if (auto recorded = recordedDays(dayKey)) return daysSince1970(now) > *recorded;
    return saved::getInt(dayKey, 0) != now.tm_yday + 1;
}

bool Calendar::isBeforeRecorded(const std::string& dayKey) const {
    auto recorded = recordedDays(dayKey);
    return recorded && todayDays() < *recorded;
}

void Calendar::recordToday(const std::string& dayKey) const {
    std::tm now = localTime();
    saved::Batch batch;
    saved::setInt(dayKey, now.tm_yday + 1);
    saved::setInt(keys::fullDateKey(dayKey), daysSince1970(now));
}

bool Calendar::isDailyReady() const { return isDayOpen(keys::lastDailyDay.name); }

bool Calendar::isContinuous() const {
    std::tm now = localTime();
    if (auto recorded = recordedDays(keys::lastDailyDay.name)) return *recorded == daysSince1970(now) - 1;
    int last = saved::get(keys::lastDailyDay);
    // Stored values are one above tm_yday, so yesterday's equals today's tm_yday: on 10 January
    // both are 9.
    return last == now.tm_yday || last == 0;
}

bool Calendar::isPuzzleReady(int k) const {
    return isDayOpen(keys::dailyDayKey(daily::kPuzzles[static_cast<size_t>(k)].name));
}
