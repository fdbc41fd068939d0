#include <gtest/gtest.h>

#include "TempSettings.h"
#include "app/StoredKeys.h"
#include "rewards/Achievements.h"

using namespace achievements;
using Ids = std::vector<std::string>;

namespace {

class Achievements : public ::testing::Test {
 protected:
    static void setCounter(const std::string& id, int v) { saved::setInt(keys::achievementProgressKey(id), v); }
    static void setState(const std::string& id, int v) { saved::setInt(keys::achievementStateKey(id), v); }
    TempSettings settings{"achievements"};
};

TEST_F(Achievements, CatalogueAgreesWithTheThresholdTablesExceptTwo) {
    int differ = 0;
    auto completion = [](const std::string& id) {
        for (size_t i = 0; i < rankNames.size(); ++i) if (id == rankNames[i]) return rankTargets[i];
        for (size_t i = 0; i < questNames.size(); ++i) if (id == questNames[i]) return questTargets[i];
        return -1;
    };
    for (int i = 0; i < kCount; ++i) {
        int c = completion(achieveNames[i]);
        if (c >= 0 && c != achieveTargets[i]) ++differ;
    }
    EXPECT_EQ(differ, 2);  // GOD_LIKE 365/360, QUEST_II 15/20
    EXPECT_EQ(requirementKey(0), "REQUIREMENT1");
    EXPECT_EQ(requirementKey(42), "REQUIREMENT43");
}

TEST_F(Achievements, FreshInstall) {
    EXPECT_FALSE(hasPendingClaim());
    EXPECT_EQ(headerText(), "0/43");
}

TEST_F(Achievements, StarsCompleteOnlyOnTheExactTotal) {
    for (int i = 0; i < 19; ++i) addLevelStar();
    saved::set(keys::starNumber, 19);
    EXPECT_TRUE(reachStarsByTotal().empty());
    saved::set(keys::starNumber, 20);
    EXPECT_EQ(reachStarsByTotal(), Ids{"UNLOCK_EASY"});
    EXPECT_TRUE(hasPendingClaim());
    saved::set(keys::starNumber, 21);  // passed without the results screen seeing 20: stays as it is
    EXPECT_TRUE(reachStarsByTotal().empty());
}

TEST_F(Achievements, ARescueAtSeventyNineStarsReachesTheFirstSeaMission) {
    saved::set(keys::starNumber, 79);
    for (const char* id : starNames) setCounter(id, 79);
    setState("UNLOCK_EASY", reached);
    setCounter("IRON_CROWN", 1);  // the second rescue
    Ids reachedNow = rescue("CORAL");
    EXPECT_EQ(reachedNow, (Ids{"CORAL", "IRON_CROWN", "SEA_MISSION_1"}));
    EXPECT_EQ(saved::get(keys::starNumber), 80);
    EXPECT_EQ(counter("CORAL"), 1);
    EXPECT_EQ(counter("UNLOCK_EASY"), 80);  // star counters grow past completion
}

TEST_F(Achievements, CrownCountersStopAtTheirThresholds) {
    for (int i = 0; i < 17; ++i) rescue(i < 10 ? "PRAWN" : "SEAL");
    EXPECT_EQ(counter("PLATINUM_CROWN"), 16);
    EXPECT_EQ(counter("IRON_CROWN"), 2);
    EXPECT_EQ(state("PLATINUM_CROWN"), reached);
}

TEST_F(Achievements, RanksCountDailyPuzzlesUpToTheirThresholds) {
    Ids all;
    for (int day = 1; day <= 364; ++day)
        for (auto& id : dailyFinished()) all.push_back(id);
    EXPECT_EQ(all, (Ids{"SAILOR", "BOATSWAIN", "THIRD_MATE", "SECOND_MATE", "MATE", "CAPTAIN", "KING"}));
    EXPECT_EQ(counter("GOD_LIKE"), 364);  // above its displayed 360, still open
    EXPECT_EQ(counter("SAILOR"), 5);
    EXPECT_EQ(dailyFinished(), Ids{"GOD_LIKE"});
    EXPECT_EQ(counter("GOD_LIKE"), 365);
}

TEST_F(Achievements, ClaimsAdvanceTheQuests) {
    for (int i = 0; i < 40; ++i) setState(achieveNames[i % 31], reached);
    Ids quests;
    int claims = 0;
    for (int i = 0; i < 31; ++i) {
        for (auto& q : claim(achieveNames[i])) quests.push_back(q);
        ++claims;
        if (claims == 15) {
            EXPECT_EQ(questPercentAfterClaim("QUEST_II"), 100);
        }
    }
    EXPECT_EQ(quests, (Ids{"QUEST_I", "QUEST_II", "QUEST_III"}));
    EXPECT_EQ(counter("QUEST_II"), 15);
    EXPECT_EQ(state("PRAWN"), claimed);
    EXPECT_TRUE(claim("PRAWN").empty());  // claiming twice does nothing
    // Claim the reached quests, then more rows, until the final quest stops.
    for (const char* q : {"QUEST_I", "QUEST_II", "QUEST_III"}) claim(q);
    for (const char* id : {"SEA_SNAKE", "SEAL", "WALRUS", "FUR_SEAL", "SEA_OTTER"}) {
        setState(id, reached);
        claim(id);
    }
    EXPECT_EQ(counter("FINAL_QUEST"), 32);
    EXPECT_EQ(state("FINAL_QUEST"), reached);
    EXPECT_EQ(headerText(), "32/43");
}

}  // namespace
