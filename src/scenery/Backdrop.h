// The sea behind the full-screen scenes: the background picture, the swaying
// scenery of "CSBs/ParentScene.csb" and a stream of fish crossing behind
// everything a derived scene adds above z-order 24. On windows taller than 1280
// the water stretches to the window while the sand and the scenery keep their
// size at the bottom.
#pragma once

#include "engine/scene/Layer.h"

class Backdrop : public eng::Layer {
 public:
    static constexpr int kSceneryLoopEnd = 480;

    bool init() override;
    void initScene();
    // The background and its scenery made again for the window as it is now.
    void layOutBackdrop();
    // The fish generator: about one call in two sends a fish across the lower half.
    void createFish(float);

 private:
    eng::Node* m_background = nullptr;
};
