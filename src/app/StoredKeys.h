// Every key the game keeps in the stored settings, with the default its readers
// pass. All game code reads and writes progress through these names.
#pragma once

#include <optional>
#include <string>

#include "engine/base/SettingsStore.h"

namespace keys {

struct BoolKey {
    const char* name;
    bool fallback;
};
struct IntKey {
    const char* name;
    int fallback;
};

inline constexpr BoolKey firstTime{"firstTime", true};       // no launch has completed yet
inline constexpr IntKey pointOut{"PointOut", 0};              // hint stock
inline constexpr IntKey starNumber{"StarNumber", 0};          // levels completed for the first time
inline constexpr BoolKey hasSenior{"HasSenior", false};       // the difficult group is open
inline constexpr IntKey winNum{"WinNum", -1};                 // results layers shown
inline constexpr BoolKey hasRated{"HasRated", false};         // rating reward taken (never written)
inline constexpr IntKey lastDailyDay{"LastDailyDay", 0};      // day value of the last sign-in
inline constexpr IntKey continueDay{"continueDay", 0};        // sign-in streak
inline constexpr BoolKey musicOn{"musicOn", true};
inline constexpr BoolKey soundOn{"soundOn", true};
inline constexpr BoolKey vibrationOn{"vibrationOn", true};  // drops felt where the platform vibrates

// Highest completed level of a set (0 … levelfile::kLevelsPerSet); the key is the set name itself.
std::string setProgressKey(const std::string& setName);
inline constexpr int setProgressFallback = 0;
// "SAVE_FISH_%s": the set's fish was rescued (bool, default false).
std::string saveFishKey(const std::string& setName);
// "%sDailyDay": day value of the last completed daily puzzle of a difficulty (int, default 0).
std::string dailyDayKey(const std::string& difficulty);
// Beside each day-value key ("LastDailyDay", "%sDailyDay"), the same date in full: its key name
// with "Days" ("LastDailyDays", "EasyDailyDays" ...), holding the local calendar date as days
// since 1 January 1970 (int, default 0: never). The day-value keys stay as they were for older
// files and their readers.
std::string fullDateKey(const std::string& dayKey);
// "progress_%s": counter of an achievement (int, default 0).
std::string achievementProgressKey(const std::string& id);
// "achive_%s": state of an achievement, 0 open, 1 reached, 2 claimed (int, default 0).
std::string achievementStateKey(const std::string& id);

// The values the game can have written to an int key (both ends included); none for a key it
// does not keep. Counts stop far below where adding to them would overflow.
struct Range {
    int low, high;
};
std::optional<Range> rangeOf(const std::string& key);

}  // namespace keys

// Reads and writes through the engine's store with the defaults above.
namespace saved {
bool get(keys::BoolKey key);
int get(keys::IntKey key);
bool set(keys::BoolKey key, bool value);
bool set(keys::IntKey key, int value);
bool getBool(const std::string& key, bool fallback);
int getInt(const std::string& key, int fallback);
bool setBool(const std::string& key, bool value);
bool setInt(const std::string& key, int value);

// One event's values saved together: the writes made while a Batch lives reach the disk in
// one save when the outermost batch ends (or commits), so a kill keeps all of them or none.
// Every step that writes several keys for one event writes them in a batch.
using Batch = eng::SettingsStore::Batch;

// Brings every stored int into its key's range, saving the corrections together and logging each:
// a file that passes its checksum can still hold values the game never writes.
void correctStoredValues();
}  // namespace saved
