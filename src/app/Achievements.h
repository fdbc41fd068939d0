// The 43 achievements: the catalogue, the threshold tables and the rules that
// move counters and states. States only move forward: 0 open → 1 reached → 2
// claimed. Every rule returns the identifiers it reached, in order, so that the
// screen carrying it out can queue their banners, and saves its values at once
// (inside the caller's batch when there is one).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace achievements {

inline constexpr int kCount = 43;

extern const std::array<const char*, kCount> achieveNames;  // display order
extern const std::array<int, kCount> achieveTargets;        // what the achievement scene shows
extern const std::array<int, 10> starTargets;               // UNLOCK_* then SEA_MISSION_*
extern const std::array<int, 5> crownTargets;
extern const std::array<int, 8> rankTargets;
extern const std::array<int, 4> questTargets;
extern const std::array<const char*, 10> starNames;
extern const std::array<const char*, 5> crownNames;
extern const std::array<const char*, 8> rankNames;
extern const std::array<const char*, 4> questNames;

enum State { open = 0, reached = 1, claimed = 2 };

int counter(const std::string& id);
int state(const std::string& id);
// "REQUIREMENT%d" for display row i (0-based).
std::string requirementKey(int row);

// A level of a set finished for the first time (not a rescue): +1 on the ten star
// counters, without a cap. ("StarNumber" itself is the caller's.)
void addLevelStar();
// The results screen's check: each open star achievement whose threshold equals "StarNumber".
std::vector<std::string> reachStarsByTotal();
// A set's last level finished for the first time: rescue, crowns, "StarNumber" + 1, stars.
std::vector<std::string> rescue(const std::string& setName);
// What a set's fish rescue stored, for the rescue layer to show.
struct Rescue {
    int hints = 0;                     // 2–5, in the stock already
    std::vector<std::string> reached;  // achievements reached, in banner order
};
// The star total just rose: the star that reaches levelfile::kDeepGroupStars opens the deep group
// ("HasSenior") for good, whichever win brought it.
void openDeepGroupOnItsStar();
// The rescue's achievements, "HasSenior" at the deep group's star and its hints, saved at once
// (inside the caller's batch when there is one).
Rescue recordRescue(const std::string& setName);
// A daily puzzle finished: the rank counters, which stop at their thresholds.
std::vector<std::string> dailyFinished();
// Claiming a reached achievement: state 2, then the quest counters and states.
// Returns the quests reached; does nothing for an achievement that is not reached.
std::vector<std::string> claim(const std::string& id);
// A bar's fill for a counter against a target: count × 100 / target, held to 0 … 100, worked
// out in 64 bits (a stored counter may be as large as 10^9).
int percentOf(int count, int target);
// Bar fill of a quest row right after a claim: percentOf its counter and completion threshold.
int questPercentAfterClaim(const std::string& questId);

// Some achievement waits to be claimed (drives the red dots).
bool hasPendingClaim();
// The achievement scene's header: the FINAL_QUEST counter over the number of achievements ("12/43").
std::string headerText();

}  // namespace achievements
