// The level-selection screen of one group of sets (levels/LevelSets.h): the basic
// group or the difficult group (each set opening at its star threshold), six sets
// a page. Each set button shows the set's name, its range of piece counts and how
// many of its levels are done. Choosing a set lays the set's
// level grid over the screen; the grid's back button restores it.
//
// The screen is built whole when created and is replaced, never popped.
#pragma once

#include <string>
#include <vector>

#include "engine/event/Touch.h"
#include "engine/ui/PageView.h"
#include "scenery/ParentScene.h"

namespace eng {
class BitmapText;
class Button;
class Scene;
class Sprite;
class Text;
class Widget;
}  // namespace eng
class DifficultyLevel;
class PageControl;

class LevelScene : public ParentScene {
 public:
    static constexpr int kSetsPerPage = 6;

    // A new scene holding the screen of that group.
    static eng::Scene* createScene(bool hard);
    static LevelScene* creatWithHard(bool hard);
    // Replaces the running scene with a group's level choice, reopening a set's grid when one is named.
    static void showGroup(bool hard, const std::string& reopenSet = {});
    bool initWithHard(bool hard);
    void initUi();

    // Lays the level grid of that set over the screen.
    void difficultButtonShow(const std::string& setName);
    // Restores the screen once the grid is gone (the grid's back button).
    void difficultButtonHide();
    void pageViewEvent(eng::PageView* sender, eng::PageView::Event event);

    // Stars the difficult set at that index needs now: its own, less the deep group's once
    // "HasSenior" is set.
    static int thresholdInForce(int hardIndex);
    // The group's set names, in button order.
    const std::vector<std::string>& setNames() const { return m_setNames; }

    bool m_isHard = false;
    std::string m_title;
    int m_pageCount = 1;
    int m_currentPage = 0;
    DifficultyLevel* m_openGrid = nullptr;  // a child while open

    eng::Button* m_leftArrow = nullptr;
    eng::Button* m_rightArrow = nullptr;
    eng::PageView* m_pageView = nullptr;
    PageControl* m_pageControl = nullptr;
    eng::Text* m_titleLabel = nullptr;
    eng::BitmapText* m_starLabel = nullptr;
    eng::Sprite* m_starIcon = nullptr;
    eng::Button* m_backButton = nullptr;
    eng::Button* m_achievementButton = nullptr;
    eng::Sprite* m_redDot = nullptr;  // null when nothing waits to be claimed
    std::vector<eng::Button*> m_setButtons;  // parallel to setNames()

 private:
    void addTopBar(eng::Size visible);
    void fitTitle(eng::Size visible);
    void addSetButton(eng::Node* page, int index, int slot, eng::Size visible);
    void onSetChosen(int index);
    void turnTo(int page);
    void updateArrows();
    void openAchievements();
    static void goHome();
    std::vector<std::string> m_setNames;
    std::vector<std::string> m_rangeLabels;
};
