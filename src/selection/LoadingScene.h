// The first screen: a turning dolphin and a progress bar while the pictures,
// the sheet's frames, the armature and the sounds load; then the home screen.
// While files are on their way (the browser's later download) the screen loads none of the
// tables and goes home at once, before it draws; preloadRest loads them once they are in.
#pragma once

#include <functional>
#include <string>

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
    void loadArmature(float dt);
    void loadComplete();
    // Loads what the loading screen skipped, then calls `done`.
    static void preloadRest(std::function<void()> done);

    // --- How far it is: pictures asked for and loaded, armature loads started, the bar.
    int requested() const { return m_requested; }
    int loaded() const { return m_loaded; }
    int animationsStarted() const { return m_animationsStarted; }
    eng::ProgressTimer* progressBar() const { return m_progress; }  // null when the screen is not drawn

 private:
    bool skipped(const std::string& file) const;

    bool m_restLater = false;
    int m_requested = 0;
    int m_loaded = 0;
    int m_animationsStarted = 0;
    eng::ProgressTimer* m_progress = nullptr;
};
