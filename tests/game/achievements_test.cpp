/*
 * Checks the achievement rules without any screen: the tables, the counters, the move from open to
 * reached to claimed, and the quests that count claims. Each test starts from an empty settings
 * store, writes the counters and states it needs, and calls the rule functions. Those functions
 * return the ids that have just become reached, so the tests compare both the returned lists and
 * what is stored afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "TempSettings.h"
#include "app/Achievements.h"
#include "app/StoredKeys.h"
#include "levels/LevelSets.h"

using namespace achievements;
using Ids = std::vector<std::string>;

namespace {

class Achievements : public ::testing::Test {
 protected:
    // Stores the value as given, with no threshold applied and no state changed, so a test can
    // start one step short of a target.
    static void setCounter(const std::string& id, int v) { saved::setInt(keys::achievementProgressKey(id), v); }
    static void setState(const std::string& id, int v) { saved::setInt(keys::achievementStateKey(id), v); }
    // The test framework builds a new fixture for each test, so this member empties the folder and
    // opens the store before the body runs, and deletes the folder afterwards.
    TempSettings settings{"achievements"};
};

// What each row shows, and the count at which its counter completes it (0: no counter, the
// event itself reaches it). Two differ: GOD_LIKE shows 360 and completes at 365, QUEST_II shows
// 20 and completes at 15.
TEST_F(Achievements, CatalogueShowsTheseTargetsAndCompletesAtTheseCounts) {
    struct Row {
        const char* id;
        int shown, completesAt;
    };
    const Row rows[] = {
        {"UNLOCK_EASY", 20, 20},     {"UNLOCK_NORMAL", 240, 240}, {"UNLOCK_HARD", 360, 360},
        {"UNLOCK_EXPERT", 600, 600}, {"SEA_MISSION_1", 80, 80},   {"SEA_MISSION_2", 100, 100},
        {"SEA_MISSION_3", 180, 180}, {"SEA_MISSION_4", 320, 320}, {"SEA_MISSION_5", 480, 480},
        {"SEA_MISSION_6", 560, 560}, {"PRAWN", 1, 0},             {"STARFISH", 1, 0},
        {"CORAL", 1, 0},             {"OCTOPUS", 1, 0},           {"JELLYFISH", 1, 0},
        {"OYSTER", 1, 0},            {"SHELL_A", 1, 0},           {"SHELL_B", 1, 0},
        {"CRAB", 1, 0},              {"LOBSTER", 1, 0},           {"IRON_CROWN", 2, 2},
        {"BRASS_CROWN", 4, 4},       {"SILVER_CROWN", 8, 8},      {"GOLD_CROWN", 12, 12},
        {"SAILOR", 5, 5},            {"BOATSWAIN", 10, 10},       {"THIRD_MATE", 15, 15},
        {"SECOND_MATE", 20, 20},     {"MATE", 25, 25},            {"CAPTAIN", 50, 50},
        {"KING", 100, 100},          {"QUEST_I", 10, 10},         {"QUEST_II", 20, 15},
        {"SEA_SNAKE", 1, 0},         {"SEAL", 1, 0},              {"WALRUS", 1, 0},
        {"FUR_SEAL", 1, 0},          {"SEA_OTTER", 1, 0},         {"SEA_TURTLE", 1, 0},
        {"PLATINUM_CROWN", 16, 16},  {"GOD_LIKE", 360, 365},      {"QUEST_III", 25, 25},
        {"FINAL_QUEST", 32, 32},
    };
    // Fatal, because the loop below indexes rows up to kCount.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(kCount));
    auto completesAt = [](const std::string& id) {
        auto find = [&](const auto& names, const auto& targets) {
            for (size_t i = 0; i < names.size(); ++i)
                if (id == names[i]) return targets[i];
            return 0;
        };
        // An id stands in at most one of these tables, so the sum is its one target, or 0 if no
        // table has it. The lookup relies on names and targets being in the same order.
        return find(starNames, starTargets) + find(crownNames, crownTargets) + find(rankNames, rankTargets) +
               find(questNames, questTargets);
    };
    for (int i = 0; i < kCount; ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(achieveNames[static_cast<size_t>(i)], std::string(r.id)) << i;
        EXPECT_EQ(achieveTargets[static_cast<size_t>(i)], r.shown) << r.id;
        EXPECT_EQ(completesAt(r.id), r.completesAt) << r.id;
    }
    EXPECT_EQ(requirementKey(0), "REQUIREMENT1");
    // Keys count from 1, so index 42, the last of the 43 rows, gives 43.
    EXPECT_EQ(requirementKey(42), "REQUIREMENT43");
}

// A set added to the table without its rescue's achievement would be rescued into nothing.
TEST_F(Achievements, EverySetOfTheTableHasItsAchievement) {
    for (const levelfile::LevelSet& set : levelfile::kLevelSets)
        EXPECT_NE(std::find(achieveNames.begin(), achieveNames.end(), std::string_view(set.name)), achieveNames.end())
            << set.name;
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
    // The stored total decides, not the counter: addLevelStar has run 19 times, yet setting the
    // total to 20 is enough.
    EXPECT_EQ(reachStarsByTotal(), Ids{"UNLOCK_EASY"});
    EXPECT_TRUE(hasPendingClaim());
    saved::set(keys::starNumber, 21);  // passed without the results screen seeing 20: stays as it is
    EXPECT_TRUE(reachStarsByTotal().empty());
}

TEST_F(Achievements, ARescueAtSeventyNineStarsReachesTheFirstSeaMission) {
    saved::set(keys::starNumber, 79);
    for (const char* id : starNames) setCounter(id, 79);
    // Already reached, so the rescue must not report it again although its counter still moves.
    setState("UNLOCK_EASY", reached);
    setCounter("IRON_CROWN", 1);  // the second rescue
    Ids reachedNow = rescue("CORAL");
    // The rescue's own achievement comes first, then crowns, then stars. IRON_CROWN goes from 1 to
    // 2 and SEA_MISSION_1 from 79 to 80, as a rescue also adds a star; BRASS_CROWN only gets to 1
    // of 4.
    EXPECT_EQ(reachedNow, (Ids{"CORAL", "IRON_CROWN", "SEA_MISSION_1"}));
    EXPECT_EQ(saved::get(keys::starNumber), 80);
    EXPECT_EQ(counter("CORAL"), 1);
    EXPECT_EQ(counter("UNLOCK_EASY"), 80);  // star counters grow past completion
}

TEST_F(Achievements, CrownCountersStopAtTheirThresholds) {
    // Rescuing the same set again still counts for the crowns: two ids are enough to fill a
    // counter of 16. The seventeenth call shows that it stops there.
    for (int i = 0; i < 17; ++i) rescue(i < 10 ? "PRAWN" : "SEAL");
    EXPECT_EQ(counter("PLATINUM_CROWN"), 16);
    EXPECT_EQ(counter("IRON_CROWN"), 2);
    EXPECT_EQ(state("PLATINUM_CROWN"), reached);
}

TEST_F(Achievements, RanksCountDailyPuzzlesUpToTheirThresholds) {
    Ids all;
    // Stops one day short of 365. The lower ranks are passed on the way, and each must be reported
    // once, on its own day.
    for (int day = 1; day <= 364; ++day)
        for (auto& id : dailyFinished()) all.push_back(id);
    EXPECT_EQ(all, (Ids{"SAILOR", "BOATSWAIN", "THIRD_MATE", "SECOND_MATE", "MATE", "CAPTAIN", "KING"}));
    EXPECT_EQ(counter("GOD_LIKE"), 364);  // above its displayed 360, still open
    EXPECT_EQ(counter("SAILOR"), 5);
    EXPECT_EQ(dailyFinished(), Ids{"GOD_LIKE"});
    EXPECT_EQ(counter("GOD_LIKE"), 365);
}

TEST_F(Achievements, AQuestBarIsAFillForAnyStoredCounter) {
    // 5 of 10 gives 50. 25,000,000 times 100 is 2,500,000,000, beyond the int limit of
    // 2,147,483,647, and must still give a full bar.
    const std::pair<int, int> cases[] = {{0, 0}, {5, 50}, {10, 100}, {25'000'000, 100}, {1'000'000'000, 100}};
    for (auto [count, percent] : cases) {  // QUEST_I completes at 10
        setCounter("QUEST_I", count);
        EXPECT_EQ(questPercentAfterClaim("QUEST_I"), percent) << count;
    }
}

TEST_F(Achievements, ClaimsAdvanceTheQuests) {
    // The remainder keeps the index within the 31 rows before the quests; the last nine rounds
    // write the same state again.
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
    // Reached at claims 10, 15 and 25. FINAL_QUEST is absent because it needs 32 and there have
    // been 31.
    EXPECT_EQ(quests, (Ids{"QUEST_I", "QUEST_II", "QUEST_III"}));
    EXPECT_EQ(counter("QUEST_II"), 15);
    EXPECT_EQ(state("PRAWN"), claimed);
    EXPECT_TRUE(claim("PRAWN").empty());  // claiming twice does nothing
    // Claim the reached quests, then more rows, until the final quest stops.
    for (const char* q : {"QUEST_I", "QUEST_II", "QUEST_III"}) claim(q);
    // The three quest claims bring the number to 34, already past 32, and these five make 39, yet
    // the counter has to stay at 32.
    for (const char* id : {"SEA_SNAKE", "SEAL", "WALRUS", "FUR_SEAL", "SEA_OTTER"}) {
        setState(id, reached);
        claim(id);
    }
    EXPECT_EQ(counter("FINAL_QUEST"), 32);
    EXPECT_EQ(state("FINAL_QUEST"), reached);
    // The header repeats the stopped counter, so it shows 32 and not the 39 claims made.
    EXPECT_EQ(headerText(), "32/43");
}

TEST_F(Achievements, ClaimingAnAchievementNotYetReachedChangesNothing) {
    setCounter("QUEST_I", 9);  // one claim short of reached
    // Had this claim counted, QUEST_I would go from 9 to 10 and become reached.
    EXPECT_TRUE(claim("PRAWN").empty());
    EXPECT_EQ(state("PRAWN"), achievements::open);
    EXPECT_EQ(state("QUEST_I"), achievements::open);
    EXPECT_EQ(counter("QUEST_I"), 9);
    EXPECT_EQ(counter("QUEST_II"), 0);
    EXPECT_FALSE(hasPendingClaim());
    EXPECT_EQ(headerText(), "0/43");
}

}  // namespace
