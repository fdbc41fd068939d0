// The home screen: the way to both groups of sets, the daily puzzles, the shop
// and the settings.
#pragma once

#include "engine/event/Touch.h"
#include "scenery/ParentScene.h"

namespace eng {
class Scene;
}

class StartScene : public ParentScene {
 public:
    static eng::Scene* createScene();
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
};
