#include "PlayScreenFixture.h"

#include <filesystem>

#include "app/AssetTables.h"
#include "app/AppDelegate.h"
#include "app/ErrorScene.h"
#include "engine/ui/Text.h"
#include "engine/ui/ProgressBar.h"
#include "home/StartScene.h"
#include "selection/LoadingScene.h"
#include "engine/scene/TextureCache.h"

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

TEST_F(Loading, AHomeScreenThatCannotBeBuiltGivesAnErrorScreenNamingTheFile) {
    namespace fs = std::filesystem;
    const fs::path res = fs::temp_directory_path() / ("reef-nohome-" + std::to_string(::getpid()));
    fs::remove_all(res);
    fs::copy(REEF_RES_DIR, res, fs::copy_options::recursive);
    fs::remove(res / "CSBs" / "HomeScene.csb");
    Files::instance().setRoot(res.string());
    ErrorScene::clear();

    Stage::instance().replaceScene(LoadingScene::createScene());
    for (int i = 0; i < 40 && dynamic_cast<LoadingScene*>(running()); ++i) settledFrame();
    frames(2);
    ASSERT_EQ(running()->getName(), "ErrorScene");
    auto* text = dynamic_cast<Text*>(running()->getChildByName("errorText"));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getString().find("CSBs/HomeScene.csb is missing or damaged"), std::string::npos);
    EXPECT_EQ(ErrorScene::failure(), "cannot start: CSBs/HomeScene.csb is missing or damaged");
    ErrorScene::clear();
    Files::instance().setRoot(REEF_RES_DIR);
    fs::remove_all(res);
}

}  // namespace
