// The sea behind the full-screen scenes: the background picture, the swaying
// scenery of "CSBs/ParentScene.csb" and a stream of fish crossing behind
// everything a derived scene adds above z-order 24.
#pragma once

#include "engine/scene/Layer.h"

class ParentScene : public eng::Layer {
 public:
    static constexpr int kSceneryLoopEnd = 480;

    bool init() override;
    void initScene();
    // The fish generator: about one call in two sends a fish across the lower half.
    void createFish(float);
};
