// The first screen: a turning dolphin and a progress bar while the pictures,
// the sheet's frames, the armature and the sounds load; then the home screen.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class ProgressTimer;
class Scene;
class Texture;
}  // namespace eng

class LoadingScene : public eng::Layer {
 public:
    static constexpr int kSteps = 15;  // 14 pictures and the armature

    static eng::Scene* createScene();
    bool init() override;
    void initUi();
    void loadImage(float dt);
    void loadingCallBack(eng::Texture* texture);
    void loadAnimature(float dt);
    void loadComplete();

    int m_requested = 0;
    int m_loaded = 0;
    int m_animationsStarted = 0;
    eng::ProgressTimer* m_progress = nullptr;
};
