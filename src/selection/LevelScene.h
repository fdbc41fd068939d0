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

#include "engine/ui/PageView.h"
#include "scenery/Backdrop.h"

namespace eng {
class BitmapText;
class Button;
class Scene;
class Sprite;
class Text;
}  // namespace eng
class LevelGridLayer;
class PageControl;

class LevelScene : public Backdrop {
 public:
    static constexpr int kSetsPerPage = 6;

    // A new scene holding the screen of that group.
    static eng::Scene* createScene(bool hard);
    static LevelScene* createWithHard(bool hard);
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

    // --- What the screen is showing (navigation lays it out again from these; tests read them).
    bool isHard() const { return m_isHard; }
    int currentPage() const { return m_currentPage; }
    LevelGridLayer* openGrid() const { return m_openGrid; }  // null while no grid is open
    // The set whose grid is open, empty when none is.
    std::string openSet() const;

    // --- Its parts.
    eng::Button* leftArrow() const { return m_leftArrow; }
    eng::Button* rightArrow() const { return m_rightArrow; }
    eng::Button* backButton() const { return m_backButton; }
    eng::Button* achievementButton() const { return m_achievementButton; }
    eng::Sprite* redDot() const { return m_redDot; }  // null when nothing waits to be claimed
    eng::PageView* pageView() const { return m_pageView; }
    PageControl* pageControl() const { return m_pageControl; }
    eng::Text* titleLabel() const { return m_titleLabel; }
    eng::BitmapText* starLabel() const { return m_starLabel; }
    eng::Sprite* starIcon() const { return m_starIcon; }
    const std::vector<eng::Button*>& setButtons() const { return m_setButtons; }  // parallel to setNames()

 private:
    void addTopBar(eng::Size visible);
    void fitTitle(eng::Size visible);
    void addSetButton(eng::Node* page, int index, int slot, eng::Size visible);
    void onSetChosen(int index);
    void turnTo(int page);
    void updateArrows();
    void openAchievements();
    static void goHome();

    bool m_isHard = false;
    std::string m_title;
    int m_pageCount = 1;
    int m_currentPage = 0;
    LevelGridLayer* m_openGrid = nullptr;  // a child while open
    std::vector<std::string> m_setNames;
    std::vector<std::string> m_rangeLabels;

    eng::Button* m_leftArrow = nullptr;
    eng::Button* m_rightArrow = nullptr;
    eng::PageView* m_pageView = nullptr;
    PageControl* m_pageControl = nullptr;
    eng::Text* m_titleLabel = nullptr;
    eng::BitmapText* m_starLabel = nullptr;
    eng::Sprite* m_starIcon = nullptr;
    eng::Button* m_backButton = nullptr;
    eng::Button* m_achievementButton = nullptr;
    eng::Sprite* m_redDot = nullptr;
    std::vector<eng::Button*> m_setButtons;
};
