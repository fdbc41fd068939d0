// Scenario tests of the play screen and its dialogs on the real resource tree,
// driven through the touch dispatcher and the back key.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TempSettings.h"
#include "app/Calendar.h"
#include "app/StoredKeys.h"
#include "app/automation/BoardSolver.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"
#include "levels/LevelFiles.h"
#include "platform/PlatformAnswers.h"
#include "platform/SDKInterface.h"
#include "platform/SDKUtil.h"
#include "puzzle/Board.h"
#include "puzzle/GameScene.h"

class PlayScreenTest : public ::testing::Test {
 protected:
    void SetUp() override {
        auto rec = std::make_unique<eng::RecordingAudio>();
        audio = rec.get();
        eng::Audio::instance().setBackend(std::move(rec));
        eng::Files::instance().reset();
        eng::Files::instance().setRoot(REEF_RES_DIR);
        for (const char* p : {"CSBs", "fonts", "sounds", "Animations"}) eng::Files::instance().addSearchPath(p);
        eng::logsink::setEcho(false);
        SDKUtil::destroyInstance();  // no video request left over from another test
        window(1280);
    }
    void TearDown() override {
        eng::Stage::instance().reset();
        SDKUtil::destroyInstance();
        SDKInterface::setRewardReadyWithoutPlatform(false);
        levelfile::LevelFiles::instance().clear();
        eng::Files::instance().reset();
        eng::Audio::instance().setBackend(nullptr);
        eng::logsink::setEcho(true);
    }
    static void window(float height) {
        eng::Stage& s = eng::Stage::instance();
        s.reset();
        s.setView("test", {800, height});
        s.setDesignResolutionSize({800, 1280});
        s.setSettledLoads(true);
        s.runWithScene(eng::Scene::create());
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60);
    }
    // Opens a level and lets the curtains open so that the controls and the board exist.
    GameScene* play(const std::string& set, int level, bool daily = false) {
        levelfile::LevelRef ref = levelfile::refTo(daily ? "PRAWN" : set, level);
        EXPECT_TRUE(ref);
        eng::Scene* s = GameScene::createScene(ref, daily ? std::optional<DailyRun>(DailyRun{set}) : std::nullopt);
        eng::Stage::instance().replaceScene(s);
        frames(30);
        return GameScene::shown();
    }
    // The first child of n that is a T, or none.
    template <class T>
    static T* childOf(eng::Node* n) {
        for (eng::Node* c : n->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // The running scene's screen (its first child), or the bare scene.
    static eng::Node* running() {
        eng::Scene* scene = eng::Stage::instance().getRunningScene();
        return scene->getChildren().empty() ? scene : scene->getChildren().front();
    }
    static void tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Size s = n->getContentSize();
        eng::Vec2 at = n->convertToWorldSpace({s.width / 2, s.height / 2});
        auto& e = eng::Stage::instance().events();
        e.dispatchTouch(eng::TouchPhase::began, at);
        e.dispatchTouch(eng::TouchPhase::ended, at);
    }
    static void drag(eng::Vec2 from, eng::Vec2 to) {
        auto& e = eng::Stage::instance().events();
        e.dispatchTouch(eng::TouchPhase::began, from);
        e.dispatchTouch(eng::TouchPhase::moved, to);
        e.dispatchTouch(eng::TouchPhase::ended, to);
    }
    // Drags every tray piece onto its place in the drawn solution as a finger would, a few
    // frames a drag; returns right after the drop that fills the board (false if none did).
    static bool solve(Board* board) {
        if (!board) return false;
        std::string error;
        for (int drops = 0; drops < 20; ++drops) {
            auto move = automation::nextMove(*board, error);
            if (!move) break;
            auto& e = eng::Stage::instance().events();
            e.dispatchTouch(eng::TouchPhase::began, move->from);
            for (int i = 1; i <= 6; ++i) {
                frames(1);
                e.dispatchTouch(eng::TouchPhase::moved, move->from + (move->to - move->from) * (i / 6.0f));
            }
            e.dispatchTouch(eng::TouchPhase::ended, move->to);
            if (board->isWinning()) return true;
            for (int f = 0; board->isBusy() && f < 600; ++f) frames(1);
        }
        EXPECT_EQ(error, "");
        return false;
    }
    // solve() on the play screen's board, then half a second for the last drop to settle.
    static void solveByTouch(GameScene* game) {
        ASSERT_NE(game->board(), nullptr);
        solve(game->board());
        frames(30);
    }
    // A copy of the resource tree in the test's folder, used from now on: a test may break its files.
    std::filesystem::path copyOfResources() const {
        std::filesystem::path res = settings.dir() / "res";
        std::filesystem::copy(REEF_RES_DIR, res, std::filesystem::copy_options::recursive);
        eng::Files::instance().setRoot(res.string());
        return res;
    }
    // The platform has (or has not) rewarded videos ready; decided when a screen is built.
    static void videosReady(bool ready) { SDKInterface::setRewardReadyWithoutPlatform(ready); }
    // The platform's answer to a rewarded video, as its callbacks hand it on: acted on
    // in the next frame.
    static void answerVideo(int result) {
        platformAnswer::video(result, 0);
    }
    static void backKey() {
        eng::Stage::instance().events().dispatchKey(eng::KeyCode::back, true);
        eng::Stage::instance().events().dispatchKey(eng::KeyCode::back, false);
    }

    TempSettings settings{"play"};
    eng::RecordingAudio* audio = nullptr;
};

// Play screens on a fixed day (10 March 2025), the log cleared.
class DatedPlayScreenTest : public PlayScreenTest {
 protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2025, 3, 10));
        eng::logsink::clear();
    }
    void TearDown() override {
        Calendar::getInstance()->setClock({});
        PlayScreenTest::TearDown();
    }
};
