// The fish rescue after a set's level 80 is finished for the first time: a trail
// of bubbles and coloured fish, the set's fish freed from its bubble, fetching a
// treasure chest that holds two to five hints, and the OK button to the
// achievements. The play screen records the rescue (achievements::recordRescue: the
// achievements it completes and its hints) when the board is full; the layer
// shows it: the banners at once, the hints when the chest is open (about 10.5 s
// after the layer is built).
//
// A plain layer on the play screen, which hides its board first; it lives until
// OK replaces the scene. The play screen's back key stays active beneath it.
#pragma once

#include <string>
#include <vector>

#include "app/Achievements.h"
#include "app/MissionBanner.h"
#include "engine/scene/Layer.h"

namespace eng {
class BitmapText;
class Button;
}  // namespace eng
class FatFish;

class RescueLayer : public eng::Layer {
 public:
    static constexpr int kBoxTag = 2222;  // the gold box the fish carries

    using Rescue = achievements::Rescue;  // recorded by achievements::recordRescue

    static RescueLayer* createWithPointNum(int pointNum, const std::string& setName, const Rescue& rescue);
    bool initWithPointNum(int pointNum, const std::string& setName, const Rescue& rescue);
    // The banners, then the whole timed sequence.
    void initUi();
    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id); }
    // One small coloured fish darting across with the trail.
    void addFish();

    // --- What it shows, for its tests and the soak run.
    const MissionBanner& banners() const { return m_banners; }
    int rewardCount() const { return m_rewardCount; }  // the hints the rescue granted
    FatFish* fish() const { return m_fish; }  // null until it is freed
    // Shown when the chest is open; null before.
    eng::BitmapText* countText() const { return m_countText; }
    eng::Button* okButton() const { return m_okButton; }

 private:
    void startTrail();
    void freeFish();
    void deliverBox();
    void showReward();
    void openAchievements();

    int m_pointNum = 0;  // kept as given; the reward does not depend on it
    std::string m_setName;
    MissionBanner m_banners;
    int m_rewardCount = 0;
    std::vector<std::string> m_reached;
    FatFish* m_fish = nullptr;
    eng::Node* m_chest = nullptr;  // null when the chest animation could not be loaded
    eng::BitmapText* m_countText = nullptr;
    eng::Button* m_okButton = nullptr;
    bool m_leaving = false;
};
