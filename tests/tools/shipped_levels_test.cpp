// The shipped level files against the table of sets (each set's files there, with its number of
// levels and its piece range), and as content: difficulty rises from set to set within each group, a
// difficult set is harder than the basic set with the same piece range, and the effort a player
// feels rises steadily through every set. (Their soundness,
// level by level, is the "reefwright-levels check" test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "levels/LevelSets.h"
#include "tools/levels/Checker.h"
#include "tools/levels/Effort.h"

using namespace reeflevels;
using levelfile::Group;
using levelfile::kLevelSets;
using levelfile::LevelSet;

TEST(ShippedSets, TheResourceTreeHoldsEveryTableSetWithItsLevelsAndNoOther) {
    for (const LevelSet& set : kLevelSets) {
        SCOPED_TRACE(set.name);
        const std::string board = REEF_RES_DIR "/" + set.boardFile(), pieces = REEF_RES_DIR "/" + set.piecesFile();
        ASSERT_TRUE(std::filesystem::exists(board)) << board;
        ASSERT_TRUE(std::filesystem::exists(pieces)) << pieces;
        CheckResult r;
        std::vector<SetFiles> found = findSets({board}, r);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_TRUE(loadSet(found[0], r, CheckOptions{}));
        EXPECT_TRUE(r.problems.empty());
        std::set<int> numbers;
        for (const Level& level : found[0].levels) {
            numbers.insert(level.number);
            int n = static_cast<int>(level.pieceColors().size());
            EXPECT_TRUE(n >= set.minPieces && n <= set.maxPieces) << "level " << level.number << ": " << n << " pieces";
        }
        EXPECT_EQ(found[0].levels.size(), static_cast<size_t>(levelfile::kLevelsPerSet));
        ASSERT_EQ(numbers.size(), static_cast<size_t>(levelfile::kLevelsPerSet));
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), levelfile::kLevelsPerSet);
    }
    CheckResult r;
    for (const SetFiles& files : findSets({REEF_RES_DIR "/xml"}, r))
        EXPECT_NE(levelfile::findSet(files.name), nullptr) << files.name << " is not in the table of sets";
}

TEST(ShippedSets, DifficultyRisesFromSetToSet) {
    CheckResult r;
    std::map<std::string, double> mean;
    for (SetFiles& set : findSets({REEF_RES_DIR "/xml"}, r)) {
        ASSERT_TRUE(loadSet(set, r, CheckOptions{}));
        double sum = 0;
        for (const Level& level : set.levels) sum += analyse(level).solution.figures.difficulty;
        mean[set.name] = sum / static_cast<double>(set.levels.size());
    }
    ASSERT_EQ(mean.size(), kLevelSets.size()) << "the shipped files are in " REEF_RES_DIR "/xml";
    const LevelSet* previous = nullptr;
    for (const LevelSet& s : kLevelSets) {
        if (previous && previous->group == s.group) {
            EXPECT_GT(mean[s.name], mean[previous->name]) << s.name << " after " << previous->name;
        }
        previous = &s;
        if (s.group != Group::deep) continue;
        for (const LevelSet& basic : kLevelSets)
            if (basic.group == Group::easy && basic.minPieces == s.minPieces && basic.maxPieces == s.maxPieces) {
                EXPECT_GT(mean[s.name], mean[basic.name]) << s.name << " against " << basic.name;
            }
    }
}

TEST(ShippedSets, EffortRisesThroughEverySet) {
    CheckResult r;
    std::vector<SetFiles> sets = findSets({REEF_RES_DIR "/xml"}, r);
    ASSERT_EQ(sets.size(), kLevelSets.size()) << "the shipped files are in " REEF_RES_DIR "/xml";
    for (SetFiles& set : sets) {
        ASSERT_TRUE(loadSet(set, r, CheckOptions{}));
        std::vector<double> numbers, efforts;
        for (const Level& level : set.levels) {
            numbers.push_back(level.number);
            efforts.push_back(effortOf(analyse(level).puzzle).score);
        }
        EXPECT_GE(rankCorrelation(numbers, efforts), kMinEffortCorrelation) << set.name;
        // The first level is among the gentlest of its set.
        std::vector<double> sorted = efforts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_LE(efforts[0], sorted[4]) << set.name;
    }
}
