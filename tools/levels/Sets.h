// The sixteen level sets and their piece ranges, in the order the level scene lists them.
#pragma once

#include <string>

namespace reeflevels {

struct SetInfo {
    const char* name;
    int minPieces, maxPieces;
    bool difficult;
};

inline constexpr SetInfo kSets[] = {
    {"PRAWN", 3, 5, false},     {"STARFISH", 5, 6, false}, {"CORAL", 3, 6, false},   {"OCTOPUS", 3, 6, false},
    {"JELLYFISH", 6, 7, false}, {"OYSTER", 7, 8, false},   {"SHELL_A", 8, 9, false}, {"SHELL_B", 9, 10, false},
    {"CRAB", 6, 10, false},     {"LOBSTER", 7, 10, false}, {"SEA_SNAKE", 6, 7, true}, {"SEAL", 7, 8, true},
    {"WALRUS", 5, 9, true},     {"FUR_SEAL", 5, 9, true},  {"SEA_OTTER", 8, 9, true}, {"SEA_TURTLE", 9, 10, true},
};
inline constexpr int kLevelsPerSet = 80;

inline const SetInfo* findSet(const std::string& name) {
    for (const SetInfo& s : kSets)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace reeflevels
