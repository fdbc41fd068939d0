/*
 * Keeps a counter and a state in saved storage for achievement identifiers and moves them when a
 * level, a set or a daily puzzle is finished or a reward is claimed. The event functions raise
 * counters and hand them to reachAt, which marks what was reached and collects the identifiers to
 * return. addLevelStar only counts; the check follows in reachStarsByTotal, against the stored
 * star total. Names and thresholds are parallel arrays matched by index. claim feeds the quest
 * counters, and recordRescue wraps rescue with the deep group and the hint reward.
 */
#include "app/Achievements.h"

#include <cstdint>
#include <cstdio>

#include "app/DailyPuzzles.h"
#include "app/RandomStreams.h"
#include "app/StoredKeys.h"
#include "levels/LevelSets.h"
#include "platform/SDKUtil.h"

namespace achievements {

namespace {
// UNLOCK_* is reached with the star that opens each daily puzzle, SEA_MISSION_* with the one that
// opens each deep set.
constexpr std::array<int, 10> starThresholds() {
    std::array<int, 10> targets{};
    size_t i = 0;
    // Puzzles first, then deep sets, because starTargets[i] is tested for starNames[i].
    for (const daily::Puzzle& puzzle : daily::kPuzzles) targets[i++] = puzzle.starsToOpen;
    for (const levelfile::LevelSet& set : levelfile::kLevelSets)
        if (set.group == levelfile::Group::deep) targets[i++] = set.starsToOpen;
    return targets;
}
// Counted at compile time for the assertion below: with one set too few, the last threshold would
// silently stay 0.
constexpr size_t kDeepSets = [] {
    size_t n = 0;
    for (const levelfile::LevelSet& set : levelfile::kLevelSets) n += set.group == levelfile::Group::deep;
    return n;
}();
static_assert(daily::kPuzzles.size() + kDeepSets == std::tuple_size_v<decltype(starNames)>);
}  // namespace

// The star achievements, one for each set, the crowns, the ranks and the quests.
static_assert(kCount == std::tuple_size_v<decltype(starNames)> + levelfile::kSetCount +
                            std::tuple_size_v<decltype(crownNames)> + std::tuple_size_v<decltype(rankNames)> +
                            std::tuple_size_v<decltype(questNames)>);

// Row i here goes with row i of achieveTargets, such as PLATINUM_CROWN at index 39 with
// levelfile::kSetCount, so the two tables must be edited together.
const std::array<const char*, kCount> achieveNames = {
    "UNLOCK_EASY", "UNLOCK_NORMAL", "UNLOCK_HARD", "UNLOCK_EXPERT", "SEA_MISSION_1", "SEA_MISSION_2",
    "SEA_MISSION_3", "SEA_MISSION_4", "SEA_MISSION_5", "SEA_MISSION_6", "PRAWN", "STARFISH", "CORAL",
    "OCTOPUS", "JELLYFISH", "OYSTER", "SHELL_A", "SHELL_B", "CRAB", "LOBSTER", "IRON_CROWN", "BRASS_CROWN",
    "SILVER_CROWN", "GOLD_CROWN", "SAILOR", "BOATSWAIN", "THIRD_MATE", "SECOND_MATE", "MATE", "CAPTAIN",
    "KING", "QUEST_I", "QUEST_II", "SEA_SNAKE", "SEAL", "WALRUS", "FUR_SEAL", "SEA_OTTER", "SEA_TURTLE",
    "PLATINUM_CROWN", "GOD_LIKE", "QUEST_III", "FINAL_QUEST"};
const std::array<int, kCount> achieveTargets = {20, 240, 360, 600, 80, 100, 180, 320, 480, 560, 1,  1, 1, 1, 1,
                                                1,  1,   1,   1,   1,  2,   4,   8,   12,  5,   10, 15, 20, 25, 50,
                                                100, 10, 20,  1,   1,  1,   1,   1,   1,   levelfile::kSetCount, 360, 25, 32};
const std::array<int, 10> starTargets = starThresholds();
// PLATINUM_CROWN: every set's fish rescued.
const std::array<int, 5> crownTargets = {2, 4, 8, 12, levelfile::kSetCount};
const std::array<int, 8> rankTargets = {5, 10, 15, 20, 25, 50, 100, 365};
const std::array<int, 4> questTargets = {10, 15, 25, 32};
const std::array<const char*, 10> starNames = {"UNLOCK_EASY",   "UNLOCK_NORMAL", "UNLOCK_HARD",   "UNLOCK_EXPERT",
                                               "SEA_MISSION_1", "SEA_MISSION_2", "SEA_MISSION_3", "SEA_MISSION_4",
                                               "SEA_MISSION_5", "SEA_MISSION_6"};
const std::array<const char*, 5> crownNames = {"IRON_CROWN", "BRASS_CROWN", "SILVER_CROWN", "GOLD_CROWN",
                                               "PLATINUM_CROWN"};
const std::array<const char*, 8> rankNames = {"SAILOR", "BOATSWAIN", "THIRD_MATE", "SECOND_MATE",
                                              "MATE",   "CAPTAIN",   "KING",       "GOD_LIKE"};
const std::array<const char*, 4> questNames = {"QUEST_I", "QUEST_II", "QUEST_III", "FINAL_QUEST"};

namespace {
void setCounter(const std::string& id, int v) { saved::setInt(keys::achievementProgressKey(id), v); }
void setState(const std::string& id, int v) { saved::setInt(keys::achievementStateKey(id), v); }

// Opens the achievement when it is open and its counter sits exactly on the threshold.
void reachAt(const std::string& id, int value, int threshold, std::vector<std::string>& out) {
    // Equality, not "at least": a value going straight from 4 to 6 would leave SAILOR's 5
    // unreached, so values must be tested at each step. The state test keeps an identifier from
    // being reported twice.
    if (state(id) == open && value == threshold) {
        setState(id, reached);
        out.push_back(id);
    }
}
}  // namespace

int counter(const std::string& id) { return saved::getInt(keys::achievementProgressKey(id), 0); }
int state(const std::string& id) { return saved::getInt(keys::achievementStateKey(id), 0); }

std::string requirementKey(int row) { return "REQUIREMENT" + std::to_string(row + 1); }

void addLevelStar() {
    saved::Batch batch;
    for (const char* id : starNames) setCounter(id, counter(id) + 1);
}

std::vector<std::string> reachStarsByTotal() {
    saved::Batch batch;
    std::vector<std::string> out;
    // The total must already include the new star. A second call on the same total returns
    // nothing, since the states have left open.
    int stars = saved::get(keys::starNumber);
    for (size_t i = 0; i < starNames.size(); ++i) reachAt(starNames[i], stars, starTargets[i], out);
    return out;
}

std::vector<std::string> rescue(const std::string& setName) {
    saved::Batch batch;
    std::vector<std::string> out;
    // The earlier state is not looked at: a second call for the same set would turn claimed back
    // into reached and add another star, so call this only on the set's first completion.
    setState(setName, reached);
    setCounter(setName, 1);
    out.push_back(setName);
    for (size_t i = 0; i < crownNames.size(); ++i) {
        const char* id = crownNames[i];
        // Crown counters stop at their thresholds, while the star counters below go on rising.
        // With GOLD_CROWN at 11, the next set makes it 12 and reaches it; the one after leaves it
        // at 12.
        if (counter(id) < crownTargets[i]) setCounter(id, counter(id) + 1);
        reachAt(id, counter(id), crownTargets[i], out);
    }
    saved::set(keys::starNumber, saved::get(keys::starNumber) + 1);
    for (size_t i = 0; i < starNames.size(); ++i) {
        const char* id = starNames[i];
        setCounter(id, counter(id) + 1);
        reachAt(id, counter(id), starTargets[i], out);
    }
    return out;
}

std::vector<std::string> dailyFinished() {
    saved::Batch batch;
    std::vector<std::string> out;
    for (size_t i = 0; i < rankNames.size(); ++i) {
        const char* id = rankNames[i];
        // SAILOR goes from 4 to 5 and is reached in the same call; on the next day neither the
        // count nor the state moves.
        if (counter(id) <= rankTargets[i] - 1 && state(id) == open) setCounter(id, counter(id) + 1);
        reachAt(id, counter(id), rankTargets[i], out);
    }
    return out;
}

std::vector<std::string> claim(const std::string& id) {
    std::vector<std::string> out;
    if (state(id) != reached) return out;
    saved::Batch batch;
    // Stored before the quest loop, so that claiming a quest counts towards the other open quests
    // but not towards itself.
    setState(id, claimed);
    for (size_t i = 0; i < questNames.size(); ++i) {
        const char* q = questNames[i];
        if (state(q) == open && counter(q) <= questTargets[i] - 1) setCounter(q, counter(q) + 1);
    }
    for (size_t i = 0; i < questNames.size(); ++i) reachAt(questNames[i], counter(questNames[i]), questTargets[i], out);
    return out;
}

int percentOf(int count, int target) {
    if (target <= 0) return 0;
    // The division truncates, so a bar is full only at its target: 31 of 32 gives 96. Clamping
    // before the cast keeps the result within int.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{count} * 100 / target, 0, 100));
}

int questPercentAfterClaim(const std::string& questId) {
    for (size_t i = 0; i < questNames.size(); ++i)
        if (questId == questNames[i]) return percentOf(counter(questId), questTargets[i]);
    return 0;
}

bool hasPendingClaim() {
    for (const char* id : achieveNames)
        if (state(id) == reached) return true;
    return false;
}

std::string headerText() {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", counter("FINAL_QUEST"), kCount);
    return text;
}

void openDeepGroupOnItsStar() {
    // Tests for the exact total, so it has to run after each single star is added; a later total
    // does not open the group.
    if (saved::get(keys::starNumber) == levelfile::kDeepGroupStars) saved::set(keys::hasSenior, true);
}

Rescue recordRescue(const std::string& setName) {
    saved::Batch batch;
    Rescue out;
    // Has to come before openDeepGroupOnItsStar, which compares the star total that rescue raises.
    out.reached = rescue(setName);
    // The rescue's star can be the deep group's (the first set finished) as much as a level's.
    openDeepGroupOnItsStar();
    out.hints = randomStreams::below(randomStreams::Stream::rewards, 4) + 2;
    int stock = saved::get(keys::pointOut) + out.hints;
    saved::set(keys::pointOut, stock);
    SDKUtil::getInstance()->UMSaveProps("PointOut", stock, "stage", "");
    return out;
}

}  // namespace achievements
