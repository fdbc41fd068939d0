// An automation script run on the stage as the headless program runs it: a frame a step,
// each drawn by the test's renderer.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/automation/ScriptRunner.h"
#include "engine/backend/Application.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Stage.h"

inline void runScript(const std::string& text, eng::SdlRenderer* renderer) {
    struct NoApp : eng::Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    std::string error;
    auto script = automation::parseScript(text, "script", error);
    ASSERT_TRUE(script) << error;
    std::ostringstream out, err;
    automation::ScriptRunner runner(*script, app, out, err);
    for (long f = 1; f < 3000 && !runner.isFinished(); ++f) {
        eng::Stage::instance().step(1.0f / 60);
        runner.afterFrame({f, f / 60.0, renderer});
    }
    ASSERT_FALSE(runner.hasFailed()) << runner.failure();
}
