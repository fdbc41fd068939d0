// The achievements screen: the 43 achievements in a scrolling panel, each with
// its name, requirement, counter bar and state; a reached one is claimed for a
// hint by tapping its row. Closing goes back where the screen was opened from.
//
// Openers create the screen, put it in a new scene, say where it returns to and
// replace the running scene:
//
//     AchievementScene* a = AchievementScene::create();
//     eng::Scene* s = eng::Scene::createWith(a);
//     a->setReturn(navigation::Back::hardLevels, "SEAL");
//     eng::Stage::instance().replaceScene(s);
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/Achievements.h"
#include "app/MissionBanner.h"
#include "app/Navigation.h"
#include "scenery/Backdrop.h"

namespace eng {
class Button;
class Node;
class Scene;
class ScrollView;
class Text;
}  // namespace eng

class AchievementScene : public Backdrop {
 public:
    static constexpr int kBarTag = 2222;

    // A new scene holding a new screen that closes to the home screen.
    static eng::Scene* createScene();
    static AchievementScene* create();
    bool init() override;
    // False (logged) when the scene file gives no panel.
    bool initUi();

    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id); }
    // The leaving animation, then the screen it returns to.
    void close();

    // --- Where closing goes: home, or a group's level choice with the level grid of
    // `reopenSet` opened there when one is named. Home until told.
    void setReturn(navigation::Back back, std::optional<std::string> reopenSet = std::nullopt);
    navigation::Back returnsTo() const { return m_back; }
    const std::optional<std::string>& reopenSet() const { return m_reopenSet; }

    // --- Its parts.
    const MissionBanner& banners() const { return m_banners; }
    eng::Node* panel() const { return m_panel; }
    eng::Text* header() const { return m_header; }  // reached of all
    eng::ScrollView* scrollView() const { return m_scrollView; }

 protected:
    ~AchievementScene() override;

 private:
    void addRow(int index);
    void claim(int index);
    void leave();

    navigation::Back m_back = navigation::Back::home;
    std::optional<std::string> m_reopenSet;
    bool m_closing = false;
    MissionBanner m_banners;
    eng::Node* m_panel = nullptr;
    eng::Text* m_header = nullptr;
    eng::ScrollView* m_scrollView = nullptr;
    std::array<eng::Button*, achievements::kCount> m_rows{};  // display order
};
