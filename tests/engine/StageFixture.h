// Every engine test starts from an empty stage of 800 × 1280 and leaves it empty.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

class StageTest : public ::testing::Test {
 protected:
    void SetUp() override {
        eng::Stage& stage = eng::Stage::instance();
        stage.reset();
        stage.setView("test", {800, 1280});
        stage.setDesignResolutionSize({800, 1280});
        scene = eng::Scene::create();
        stage.runWithScene(scene);
        eng::logsink::clear();
    }
    void TearDown() override { eng::Stage::instance().reset(); }

    // n frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60.0f);
    }

    eng::Scene* scene = nullptr;
};
