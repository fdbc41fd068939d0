// The achievements screen: the 43 achievements in a scrolling panel, each with
// its name, requirement, counter bar and state; a reached one is claimed for a
// hint by tapping its row. Closing goes back where the screen was opened from.
//
// Openers create the screen, put it in a new scene, set the return fields and
// replace the running scene:
//
//     AchievementScene* a = AchievementScene::create();
//     eng::Scene* s = eng::Scene::create();
//     s->addChild(a);
//     a->m_backScene = 2;  a->m_hasDifficulty = true;  a->m_difficultyName = "SEAL";
//     eng::Stage::instance().replaceScene(s);
#pragma once

#include <array>
#include <string>

#include "app/Achievements.h"
#include "app/MissionBanner.h"
#include "engine/event/Touch.h"
#include "scenery/ParentScene.h"

namespace eng {
class Button;
class Node;
class Scene;
class ScrollView;
class Text;
}  // namespace eng

class AchievementScene : public ParentScene {
 public:
    static constexpr int kBarTag = 2222;

    // A new scene holding a new screen that closes to the home screen.
    static eng::Scene* createScene();
    static AchievementScene* create();
    bool init() override;
    // False (logged) when the scene file gives no panel.
    bool initUi();

    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id); }
    // The leaving animation, then the screen of m_backScene.
    void close();

    // --- Where closing goes: 0 home, 1 the basic sets, 2 the difficult sets;
    // with m_hasDifficulty, the level grid of m_difficultyName is opened there.
    int m_backScene = 0;
    bool m_hasDifficulty = false;
    std::string m_difficultyName;

    MissionBanner m_banners;
    eng::Node* m_panel = nullptr;
    eng::Text* m_header = nullptr;
    eng::ScrollView* m_scrollView = nullptr;
    std::array<eng::Button*, achievements::kCount> m_rows{};  // display order

 protected:
    ~AchievementScene() override;

 private:
    void addRow(int index);
    void claim(int index);
    void leave();
    bool m_closing = false;
};
