// The four daily puzzles, easiest first: the name (the play screen's title and level name, the
// stem of "%sDailyDay"), the star total that opens it and the set whose levels serve it. A won
// puzzle gives one hint more for each step of difficulty.
#pragma once

#include <array>
#include <string>

#include "app/StoredKeys.h"

namespace daily {

struct Puzzle {
    const char* name;
    int starsToOpen;
    const char* set;
};

inline constexpr std::array<Puzzle, 4> kPuzzles{{
    {"Easy", 20, "PRAWN"},
    {"Normal", 240, "JELLYFISH"},
    {"Hard", 360, "SHELL_A"},
    {"Expert", 600, "SHELL_B"},
}};

// The hints a won puzzle of that name gives: 1 for the easiest … 4; 0 for any other name.
inline int hintsFor(const std::string& name) {
    for (size_t i = 0; i < kPuzzles.size(); ++i)
        if (name == kPuzzles[i].name) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace daily

// A level played as a daily puzzle of that name: its win is stored under the puzzle's day key.
struct DailyRun {
    std::string name;
    std::string dayKey() const { return keys::dailyDayKey(name); }
};
