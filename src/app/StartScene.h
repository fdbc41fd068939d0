// The scene start-up shows until the loading screen takes over: the open sea.
#pragma once

#include "engine/scene/Layer.h"

class StartScene {
 public:
    static eng::Scene* createScene();
};
