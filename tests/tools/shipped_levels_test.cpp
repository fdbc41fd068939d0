// The shipped level files as content: difficulty rises from set to set within each group, and
// a difficult set is harder than the basic set with the same piece range. (Their soundness,
// level by level, is the "reefwright-levels check" test.)
#include <gtest/gtest.h>

#include <map>

#include "tools/levels/Checker.h"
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
