// The home screen, laid out in "CSBs/HomeScene.csb": the two groups of sets (the
// difficult one locked until the deep group opens), the daily puzzles (locked until
// the first of them opens), the sign-in track, the achievements, the shop and the settings popup. Red dots and
// the hint icon say what is waiting; they and the locks are worked out once, when
// the screen is built, so returning home (a new screen) refreshes them.
//
// The back key closes the settings popup when it is open, else asks the platform
// whether to quit. The recommended-game slot is filled by the platform later
// (hasURLCallBack); a screen destroyed before the answer never receives it.
#pragma once

#include <string>

#include "app/Navigation.h"
#include "app/ZOrder.h"
#include "scenery/Backdrop.h"

namespace eng {
class Button;
class Scene;
class Timeline;
}  // namespace eng

class HomeScene : public Backdrop {
 public:
    static constexpr int kDialogZ = zorder::kDialog;
    static constexpr const char* kSceneFile = "CSBs/HomeScene.csb";

    // A new scene holding a new home screen.
    static eng::Scene* createScene();
    static HomeScene* create();
    bool init() override;
    void initUi();
    // The markers on the buttons: red dots and the hint icon.
    void markWaitingRewards();

    // The platform's answer to the icon request: the path of a local picture.
    void hasURLCallBack(const std::string& path);

    // --- Its parts: the scene file's root and timeline (null when the file did not load),
    // and the buttons the screen adds or takes away itself.
    eng::Node* root() const { return m_root; }
    eng::Timeline* timeline() const { return m_timeline; }
    eng::Button* iconButton() const { return m_iconButton; }          // null once removed (ads excluded)
    eng::Button* moveGameButton() const { return m_moveGameButton; }  // store channel only, else null

 private:
    void dropIn();
    void addLightSweep(eng::Button* button);
    void attachButtons();
    void addMoveGameButton();
    void openLevels(bool hard);
    void showStarsPrompt(int missing, navigation::StarsPrompt buttons);
    eng::Button* button(const char* name) const;

    eng::Node* m_root = nullptr;
    eng::Timeline* m_timeline = nullptr;
    eng::Button* m_iconButton = nullptr;
    eng::Button* m_moveGameButton = nullptr;
};
