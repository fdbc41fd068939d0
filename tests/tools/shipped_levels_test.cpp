// The shipped level files as content: difficulty rises from set to set within each group, a
// difficult set is harder than the basic set with the same piece range, and the effort a player
// feels rises steadily through every set. (Their soundness,
// level by level, is the "reefwright-levels check" test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tools/levels/Checker.h"
#include "tools/levels/Effort.h"
#include "tools/levels/Sets.h"

using namespace reeflevels;

TEST(ShippedSets, DifficultyRisesFromSetToSet) {
    CheckResult r;
    std::map<std::string, double> mean;
    for (SetFiles& set : findSets({REEF_RES_DIR "/xml"}, r)) {
        ASSERT_TRUE(loadSet(set, r, CheckOptions{}));
        double sum = 0;
        for (const Level& level : set.levels) sum += analyse(level).solution.figures.difficulty;
        mean[set.name] = sum / static_cast<double>(set.levels.size());
    }
    ASSERT_EQ(mean.size(), std::size(kSets)) << "the shipped files are in " REEF_RES_DIR "/xml";
    const SetInfo* previous = nullptr;
    for (const SetInfo& s : kSets) {
        if (previous && previous->difficult == s.difficult) {
            EXPECT_GT(mean[s.name], mean[previous->name]) << s.name << " after " << previous->name;
        }
        previous = &s;
        if (!s.difficult) continue;
        for (const SetInfo& basic : kSets)
            if (!basic.difficult && basic.minPieces == s.minPieces && basic.maxPieces == s.maxPieces) {
                EXPECT_GT(mean[s.name], mean[basic.name]) << s.name << " against " << basic.name;
            }
    }
}

TEST(ShippedSets, EffortRisesThroughEverySet) {
    CheckResult r;
    std::vector<SetFiles> sets = findSets({REEF_RES_DIR "/xml"}, r);
    ASSERT_EQ(sets.size(), std::size(kSets)) << "the shipped files are in " REEF_RES_DIR "/xml";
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
