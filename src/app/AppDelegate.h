// The application object: what the game does when the platform starts it, sends
// it to the background and brings it back.
#pragma once

#include <functional>

#include "engine/backend/Application.h"

namespace eng {
class Scene;
}

class AppDelegate : public eng::Application {
 public:
    // The platform has loaded the game: logs under "main" and makes the single
    // application object, replacing (and freeing) any earlier one.
    static AppDelegate& onNativeLoad();
    static AppDelegate* current();
    static void destroy();

    eng::ContextAttributes contextAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The scene start-up runs first (level designers open a level directly).
    void setFirstScene(std::function<eng::Scene*()> make) { m_firstScene = std::move(make); }

 private:
    std::function<eng::Scene*()> m_firstScene;
};
