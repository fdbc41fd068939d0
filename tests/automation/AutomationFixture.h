// Runs scripts in-process the way the headless program does: a frame of 1/60 s,
// then the runner. The stage starts empty at 800 × 1280.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/scene/Stage.h"

// Notes the background and foreground calls in the order they arrive, so a test can check what a
// script triggered. Launching is not recorded.
struct RecordingApp : eng::Application {
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

class AutomationTest : public ::testing::Test {
 protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("reef-automation-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The settings live in the test's own folder, so stored values do not pass from one test
        // to the next.
        eng::SettingsStore::instance().open((dir / "data").string());
        eng::Stage& stage = eng::Stage::instance();
        // The stage is shared by the whole process; the reset drops what an earlier test left
        // before the view and the empty scene are set up.
        stage.reset();
        stage.setView("automation", {800, 1280});
        stage.setDesignResolutionSize({800, 1280});
        stage.setSettledLoads(true);  // as the headless program: pictures never race the frames
        scene = eng::Scene::create();
        stage.runWithScene(scene);
        // Comes last, so messages logged during the setup are gone when the test starts.
        eng::logsink::clear();
    }
    void TearDown() override {
        eng::Stage::instance().reset();
        std::filesystem::remove_all(dir);
    }

    // Runs the script to its end (at most `maxFrames`); true when it passed.
    bool run(const std::string& text, long maxFrames = 6000) {
        std::string error;
        auto script = automation::parseScript(text, "test.txt", error);
        EXPECT_TRUE(script) << error;
        // The expectation above only records the failure, so this return is what keeps an empty
        // script from being dereferenced below.
        if (!script) return false;
        // Created by the first run and kept for later runs in the same test.
        if (!renderer) renderer = eng::createOffscreenRenderer(800, 1280);
        automation::ScriptRunner runner(std::move(*script), app, out, err);
        eng::Stage& stage = eng::Stage::instance();
        // After the loop, frames is one past the last frame played: a script that ends in frame 3
        // leaves it at 4.
        for (frames = 1; frames <= maxFrames && !runner.isFinished(); ++frames) {
            // A stage that is not animating is not stepped, but the runner still gets its frame,
            // so script time goes on.
            if (stage.isAnimating()) stage.step(1.0f / 60.0f);
            runner.afterFrame({frames, frames / 60.0, renderer.get()});
        }
        EXPECT_TRUE(runner.isFinished()) << "the script did not end";
        failure = runner.failure();
        return !runner.hasFailed();
    }

    std::filesystem::path dir;
    eng::Scene* scene = nullptr;
    RecordingApp app;
    std::ostringstream out, err;
    std::string failure;
    long frames = 0;
    std::unique_ptr<eng::Renderer> renderer;
};
