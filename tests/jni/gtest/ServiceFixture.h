// An empty running scene of 800 × 1280, a fresh SDK service, an empty log; no Java machine.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"
#include "platform/SDKUtil.h"

// Gives each test a reset stage running one empty scene and a newly created SDK service. The
// service is destroyed before it is fetched, so no request carries over, and the log is cleared
// last, so counts start after setup.
class ServiceTest : public ::testing::Test {
 protected:
    void SetUp() override {
        eng::Stage& stage = eng::Stage::instance();
        stage.reset();
        stage.setView("test", {800, 1280});
        stage.setDesignResolutionSize({800, 1280});
        scene = eng::Scene::create();
        stage.runWithScene(scene);
        SDKUtil::destroyInstance();
        sdk = SDKUtil::getInstance();
        eng::logsink::clear();
    }
    void TearDown() override {
        eng::Stage::instance().reset();
        SDKUtil::destroyInstance();
    }

    // Steps are a sixtieth of a second, so frames(300) is five seconds.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60.0f);
    }
    // Counts only lines equal to the whole text.
    static int logCount(const std::string& line) {
        int n = 0;
        for (const std::string& l : eng::logsink::lines()) n += l == line;
        return n;
    }

    eng::Scene* scene = nullptr;
    SDKUtil* sdk = nullptr;
};
