#include "PlayScreenFixture.h"

#include "app/AssetTables.h"
#include "app/AppDelegate.h"
#include "engine/ui/ProgressBar.h"
#include "home/StartScene.h"
#include "selection/LoadingScene.h"

using namespace eng;

namespace {

class Loading : public PlayScreenTest {
 protected:
    // A frame whose pending picture loads have all been decoded first, so that
    // every run completes in the same frames.
    static void settledFrame() {
        Stage::instance().textures().waitForWorker();
        frames(1);
    }
};

TEST_F(Loading, FifteenStepsThenTheHomeScreen) {
    Stage::instance().spriteFrames().removeAll();
    Stage::instance().replaceScene(LoadingScene::createScene());
    auto* loading = static_cast<LoadingScene*>(running());
    EXPECT_FLOAT_EQ(loading->m_progress->getPercentage(), 0);
    settledFrame();  // the first request
    EXPECT_EQ(loading->m_requested, 1);
    EXPECT_EQ(loading->m_loaded, 0);
    settledFrame();  // its completion, and the second request
    EXPECT_EQ(loading->m_loaded, 1);
    EXPECT_NEAR(loading->m_progress->getPercentage(), 100.0f / 15, 1e-3);
    EXPECT_TRUE(Stage::instance().spriteFrames().hasFrame("HexColor1.png"));  // frames as soon as the sheet is in
    while (loading->m_loaded < 14) settledFrame();
    EXPECT_EQ(loading->m_requested, 14);
    EXPECT_EQ(loading->m_animationsStarted, 1);
    EXPECT_FLOAT_EQ(loading->m_progress->getPercentage(), 100);
    loading->loadAnimature(0);  // entered again by hand: no second load, it finishes instead
    EXPECT_EQ(loading->m_animationsStarted, 1);
    EXPECT_NE(dynamic_cast<StartScene*>(running()), nullptr);
    for (int i = 0; i < 5; ++i) settledFrame();  // the armature's own completion finds nothing to do
    EXPECT_NE(dynamic_cast<StartScene*>(running()), nullptr);
    bool preloaded = false;
    for (const auto& c : audio->calls()) preloaded = preloaded || (c.what == "preloadMusic" && c.path == "Audio/MainBG.mp3");
    EXPECT_TRUE(preloaded);
}

TEST_F(Loading, StartUpRunsTheLoadingScreenFirst) {
    Stage::instance().reset();
    ASSERT_TRUE(AppDelegate::onNativeLoad().applicationDidFinishLaunching());
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    AppDelegate::destroy();
}

}  // namespace
