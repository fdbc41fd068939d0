// The daily puzzles: four difficulties, each once a day, a random level of the
// set that serves it. For now a plain list of the four.
#pragma once

#include <string>

#include "engine/event/Touch.h"
#include "rewards/MissionBanner.h"
#include "scenery/ParentScene.h"

namespace eng {
class Scene;
}

class ProblemScene : public ParentScene {
 public:
    static eng::Scene* createScene();
    static ProblemScene* create();
    bool init() override;
    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id); }
    // The set whose level files serve a difficulty ("Easy" → "PRAWN" …).
    static std::string servingSet(const std::string& difficulty);
    static void startDaily(const std::string& difficulty);

    MissionBanner m_banners;
};
