// The level sets, in the order the level choice lists them: the one table the game, the level
// tool and the tests take a set's name, group, piece range, opening, level count and files from.
// A set's name is also its stored progress key, its achievement and its text in "UI.xml".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelFiles.h"

namespace levelfile {

enum class Group { easy, deep };

struct LevelSet {
    const char* name;
    Group group;
    int minPieces, maxPieces;  // pieces a level of the set has, both ends included
    int starsToOpen;           // stars a deep set needs while the deep group is closed; 0: always open

    std::string boardFile() const { return boardFileName(name); }
    std::string piecesFile() const { return piecesFileName(name); }
};

inline constexpr int kLevelsPerSet = 80;
// The star total that opens the deep group for good ("HasSenior"); once it is open, every deep
// set needs that many stars fewer.
inline constexpr int kDeepGroupStars = 80;

inline constexpr std::array<LevelSet, 16> kLevelSets{{
    {"PRAWN", Group::easy, 3, 5, 0},
    {"STARFISH", Group::easy, 5, 6, 0},
    {"CORAL", Group::easy, 3, 6, 0},
    {"OCTOPUS", Group::easy, 3, 6, 0},
    {"JELLYFISH", Group::easy, 6, 7, 0},
    {"OYSTER", Group::easy, 7, 8, 0},
    {"SHELL_A", Group::easy, 8, 9, 0},
    {"SHELL_B", Group::easy, 9, 10, 0},
    {"CRAB", Group::easy, 6, 10, 0},
    {"LOBSTER", Group::easy, 7, 10, 0},
    {"SEA_SNAKE", Group::deep, 6, 7, 80},
    {"SEAL", Group::deep, 7, 8, 100},
    {"WALRUS", Group::deep, 5, 9, 180},
    {"FUR_SEAL", Group::deep, 5, 9, 320},
    {"SEA_OTTER", Group::deep, 8, 9, 480},
    {"SEA_TURTLE", Group::deep, 9, 10, 560},
}};
inline constexpr int kSetCount = static_cast<int>(kLevelSets.size());

// The set of that name, or null.
const LevelSet* findSet(std::string_view name);
bool isDeepSet(std::string_view name);
// The group's sets, in table order, and their names.
std::vector<const LevelSet*> setsOf(Group group);
std::vector<std::string> namesOf(Group group);
// The piece range as the level choice shows it: "3 ~ 5".
std::string pieceRangeLabel(const LevelSet& set);

}  // namespace levelfile
