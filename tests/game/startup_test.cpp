#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempSettings.h"
#include "app/AppDelegate.h"
#include "app/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/scene/Stage.h"

namespace fs = std::filesystem;

namespace {

class StartUp : public ::testing::Test {
 protected:
    void SetUp() override { eng::Stage::instance().reset(); }
    void TearDown() override {
        eng::Stage::instance().reset();
        AppDelegate::destroy();
        eng::Audio::instance().setBackend(nullptr);
    }
    // A launch of the program as the platform does it, on a fresh store object reading the same folder.
    void launch() {
        settings.reopen();
        eng::Stage::instance().reset();
        ASSERT_TRUE(AppDelegate::onNativeLoad().applicationDidFinishLaunching());
        ASSERT_NE(eng::Stage::instance().getRunningScene(), nullptr);
    }
    // The hint-stock reports sent to the platform layer (logged as they are sent).
    static std::vector<std::string> stockReports() {
        std::vector<std::string> out;
        for (const std::string& line : eng::logsink::lines())
            if (line.find("\"propsId\"") != std::string::npos) out.push_back(line);
        return out;
    }
    TempSettings settings{"startup"};
};

TEST_F(StartUp, FirstLaunchSeedsAndReportsTwoHintsOnceOnly) {
    EXPECT_EQ(saved::get(keys::pointOut), 0);
    EXPECT_TRUE(saved::get(keys::firstTime));
    EXPECT_EQ(saved::get(keys::winNum), -1);
    eng::logsink::clear();
    launch();
    EXPECT_EQ(saved::get(keys::pointOut), 2);
    EXPECT_FALSE(saved::get(keys::firstTime));
    EXPECT_EQ(stockReports(), std::vector<std::string>{R"([{"propsId":"PointOut","propsLeft":2}])"});
    saved::set(keys::pointOut, 1);  // a hint spent
    eng::logsink::clear();
    launch();
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    EXPECT_TRUE(stockReports().empty()) << stockReports().front();
}

TEST_F(StartUp, ConfiguresTheStage) {
    launch();
    eng::Stage& stage = eng::Stage::instance();
    EXPECT_TRUE(stage.hasView());
    EXPECT_EQ(stage.getDesignResolutionSize(), eng::Size(800, 1280));
    EXPECT_DOUBLE_EQ(stage.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(stage.isDisplayStats());
}

TEST_F(StartUp, BackgroundStopsTheLoopAndPausesTheSameTrack) {
    auto recording = std::make_unique<eng::RecordingAudio>();
    eng::RecordingAudio* audio = recording.get();
    eng::Audio::instance().setBackend(std::move(recording));
    launch();
    eng::Audio::instance().playMusic("Audio/deepsea.mp3", true);
    AppDelegate* app = AppDelegate::current();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(eng::Stage::instance().isAnimating());
    EXPECT_TRUE(audio->isMusicPaused());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(eng::Stage::instance().isAnimating());
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_EQ(audio->currentMusic(), "Audio/deepsea.mp3");
}

}  // namespace
