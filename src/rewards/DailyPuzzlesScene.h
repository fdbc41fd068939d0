// The daily puzzles: four difficulties, each locked until the star total reaches
// its mark, then playable once a calendar day with a level drawn at random from
// the set that serves it. A finished puzzle brings the player back here.
#pragma once

#include <string>

#include "app/DailyPuzzles.h"
#include "app/MissionBanner.h"
#include "scenery/Backdrop.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

class DailyPuzzlesScene : public Backdrop {
 public:
    // The difficulties k = 0 … 3 are daily::kPuzzles; box 85 + k.
    static constexpr int kDifficulties = static_cast<int>(daily::kPuzzles.size());

    static eng::Scene* createScene();
    static DailyPuzzlesScene* create();
    bool init() override;
    // False (logged) when the scene file gives no panel.
    bool initUi();

    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id); }
    // Replaces the running scene with a random level of that difficulty's set;
    // false (logged) when the level files do not hold the level drawn.
    static bool startDaily(int k);

    // --- Its parts.
    const MissionBanner& banners() const { return m_banners; }
    eng::Node* panel() const { return m_panel; }

 private:
    void setUpBox(int k, int stars, bool ready);
    void close();

    MissionBanner m_banners;
    eng::Node* m_panel = nullptr;
    bool m_closing = false;
};
