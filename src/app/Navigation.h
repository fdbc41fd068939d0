// The one place that knows every screen. A screen moves to another, or opens a
// dialog that belongs to another folder, through these calls and includes no
// other folder's screen; Navigation.cpp alone includes them all.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
}  // namespace eng
namespace levelfile {
struct LevelRef;
}
struct DailyRun;

namespace navigation {

// The first scene of a launch: the loading screen, which then goes home.
eng::Scene* firstScene();

// The home screen, or the error screen naming its file when home cannot be built.
void goHome();
// The basic or the hard group of sets; `reopenSet` opens that set's level grid over it.
void goLevelChoice(bool hard, const std::string& reopenSet = {});
// The play screen of a level of a set (null when it cannot be built); goLevel shows it and says
// whether it could.
eng::Scene* levelScene(const levelfile::LevelRef& level);
bool goLevel(const levelfile::LevelRef& level);
// A level played as a daily puzzle: its win is stored under the puzzle's day key.
bool goDailyPuzzle(const levelfile::LevelRef& level, const DailyRun& daily);
// The four screens below, when their scene file is missing or damaged, are passed over:
// the player goes where closing them would have led.
// The daily puzzles' screen; `reached` are announced on it and `hints` (already in the
// stock) shown in a reward dialog.
void goDailyPuzzles(const std::vector<std::string>& reached = {}, int hints = 0);
void goSignIn();
void goShop();
// Where the achievements screen goes back to.
enum class Back { home = 0, basicLevels = 1, hardLevels = 2 };
void goAchievements(Back back, std::optional<std::string> reopenSet = std::nullopt);

// Dialogs of other folders, added over `screen`.
void openSettings(eng::Node* screen, int z);  // one at a time, named "set"
void openShopOver(eng::Node* screen, int z);  // one at a time; closing it goes back to `screen`
// The hints-received dialog (see HintRewardDialog for `granted`). Where the hints came from decides
// how it closes: an achievement's leads home, the others close it, sign-in and daily puzzle after
// their interstitial event.
enum class HintSource { video, signIn, dailyPuzzle, achievement };
void showHintsReceived(eng::Node* screen, int z, int count, HintSource source, bool granted = false);
// The "stars needed" prompt: its close button alone, or with a second button that also closes it.
enum class StarsPrompt { closeOnly, secondClose };
void showStarsNeeded(eng::Node* screen, int z, int missing, StarsPrompt buttons);
// Over the play screen once a level is won: the results, or the fish rescue of a set's
// last level with the hints and achievements it recorded.
void showResults(eng::Node* playScreen, int z, const std::string& set, int level,
                 const std::vector<std::string>& reached);
void showRescue(eng::Node* playScreen, int z, const std::string& set, int hints,
                const std::vector<std::string>& reached);

// The window changed shape: the screen shown is laid out again for it. The play screen
// lays itself out in place, keeping its board; any other screen is made again as it was
// reached (its dialogs close); the loading and the error screens stay as they are.
void layOutAgain();

// Whether the play screen is the one shown (the music follows it); forgetPlayScreen
// is for leaving it before the scene is replaced.
bool playScreenShown();
void forgetPlayScreen();

}  // namespace navigation
