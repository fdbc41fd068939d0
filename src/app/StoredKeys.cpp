/*
 * Builds the names of the stored keys, knows which ints each may hold, and passes reads and writes
 * on to the one settings store. rangeOf is the shared rule: correctStoredValues clamps stored
 * values to it, while the backup check refuses a file that breaks it. A new int key therefore
 * needs its range there too, or both let any value through. The correction gathers its changes in
 * a list first, so that the star total is counted from values already put right.
 */
#include "app/StoredKeys.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "levels/LevelSets.h"

namespace keys {

std::string setProgressKey(const std::string& setName) { return setName; }
std::string saveFishKey(const std::string& setName) { return "SAVE_FISH_" + setName; }
std::string dailyDayKey(const std::string& difficulty) { return difficulty + "DailyDay"; }
std::string fullDateKey(const std::string& dayKey) { return dayKey + "s"; }
std::string achievementProgressKey(const std::string& id) { return "progress_" + id; }
std::string achievementStateKey(const std::string& id) { return "achive_" + id; }

namespace {

using levelfile::kLevelsPerSet;
constexpr int kLastDay = 366;
// The last date a four-digit year reaches, as days since 1970.
constexpr int kLastDate = std::chrono::sys_days{std::chrono::year{9999} / 12 / 31}.time_since_epoch().count();
constexpr int kMostHints = 1'000'000;
constexpr int kMostCount = 1'000'000'000;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
// The size is compared first because the subtraction is unsigned: for a shorter text it would wrap
// round and substr would throw.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// Exact names are tried first, then set names, which are keys without a prefix, then the patterns
// of the built keys. "EasyDailyDays" does not end with "DailyDay", so a full date never gets the
// smaller range of a day value. Bool keys have no entry and give none.
std::optional<Range> rangeOf(const std::string& key) {
    struct Fixed {
        const char* name;
        Range range;
    };
    static const Fixed fixed[] = {
        {pointOut.name, {0, kMostHints}},
        {starNumber.name, {0, levelfile::kSetCount * kLevelsPerSet}},
        {winNum.name, {-1, kMostCount}},
        {lastDailyDay.name, {0, kLastDay}},
        {continueDay.name, {0, kMostCount}},
    };
    for (const Fixed& f : fixed)
        if (key == f.name) return f.range;
    if (levelfile::findSet(key)) return Range{0, kLevelsPerSet};
    if (endsWith(key, "DailyDay")) return Range{0, kLastDay};
    if (endsWith(key, "DailyDays")) return Range{0, kLastDate};
    if (startsWith(key, "progress_")) return Range{0, kMostCount};
    if (startsWith(key, "achive_")) return Range{0, 2};
    return std::nullopt;
}

}  // namespace keys

namespace saved {

using eng::SettingsStore;

// The key's type picks the store call, and its default comes with it, so readers of one key cannot
// disagree on the default.
bool get(keys::BoolKey key) { return SettingsStore::instance().getBool(key.name, key.fallback); }
int get(keys::IntKey key) { return SettingsStore::instance().getInt(key.name, key.fallback); }
bool set(keys::BoolKey key, bool value) { return SettingsStore::instance().setBool(key.name, value); }
bool set(keys::IntKey key, int value) { return SettingsStore::instance().setInt(key.name, value); }
bool getBool(const std::string& key, bool fallback) { return SettingsStore::instance().getBool(key, fallback); }
int getInt(const std::string& key, int fallback) { return SettingsStore::instance().getInt(key, fallback); }
bool setBool(const std::string& key, bool value) { return SettingsStore::instance().setBool(key, value); }
bool setInt(const std::string& key, int value) { return SettingsStore::instance().setInt(key, value); }

namespace {

using Corrections = std::vector<std::pair<std::string, int>>;

// The value the key will have once the list is written: a waiting correction comes before what the
// store still holds.
int correctedInt(const Corrections& corrections, const std::string& key, int fallback) {
    for (const auto& [k, value] : corrections)
        if (k == key) return value;
    return SettingsStore::instance().getInt(key, fallback);
}

// One star per level completed: the total is the sum of the sets' progress, whatever the file says,
// so a total that passes the checksum cannot open gates the levels have not.
void recountStars(Corrections& corrections) {
    int sum = 0;
    for (const levelfile::LevelSet& set : levelfile::kLevelSets)
        sum += correctedInt(corrections, keys::setProgressKey(set.name), keys::setProgressFallback);
    const char* key = keys::starNumber.name;
    // Compared after clamping: a stored total of -5 already waits as 0, and if the sets also add
    // up to 0 that correction stands.
    if (correctedInt(corrections, key, keys::starNumber.fallback) == sum) return;
    eng::log("settings: \"%s\" holds %d, but the sets' progress adds up to %d; corrected to %d", key,
             SettingsStore::instance().getInt(key, keys::starNumber.fallback), sum, sum);
    // A clamped total may already be listed, and correctedInt returns the first match, so the old
    // entry goes before the new one is added. With sets at 5 and 3 and the others at 0, a total of
    // 40 becomes 8.
    std::erase_if(corrections, [key](const auto& c) { return c.first == key; });
    corrections.emplace_back(key, sum);
}

}  // namespace

void correctStoredValues() {
    SettingsStore& store = SettingsStore::instance();
    Corrections corrections;
    // Nothing is written during this walk over the store's values. An "achive_" key holding 7 is
    // listed as 2, one holding -1 as 0; values that are not ints are passed over.
    for (const auto& [key, value] : store.values()) {
        auto range = keys::rangeOf(key);
        if (!range || !std::holds_alternative<int>(value)) continue;
        int stored = std::get<int>(value), valid = std::clamp(stored, range->low, range->high);
        if (stored == valid) continue;
        eng::log("settings: \"%s\" holds %d, outside %d to %d; corrected to %d", key.c_str(), stored, range->low,
                 range->high, valid);
        corrections.emplace_back(key, valid);
    }
    // Runs after the loop because it needs every set's progress already clamped.
    recountStars(corrections);
    Batch batch(store);
    for (const auto& [key, value] : corrections) store.setInt(key, value);
}

}  // namespace saved
