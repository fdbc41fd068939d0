#include "PlayScreenFixture.h"

#include <filesystem>

#include "app/AppDelegate.h"
#include "app/Arrival.h"
#include "app/AssetTables.h"
#include "app/ErrorScene.h"
#include "app/Navigation.h"
#include "engine/base/LateFiles.h"
#include "engine/fx/Armature.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "home/HomeScene.h"
#include "selection/LevelScene.h"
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
    EXPECT_FLOAT_EQ(loading->progressBar()->getPercentage(), 0);
    settledFrame();  // the first request
    EXPECT_EQ(loading->requested(), 1);
    EXPECT_EQ(loading->loaded(), 0);
    settledFrame();  // its completion, and the second request
    EXPECT_EQ(loading->loaded(), 1);
    EXPECT_NEAR(loading->progressBar()->getPercentage(), 100.0f / 15, 1e-3);
    EXPECT_TRUE(Stage::instance().spriteFrames().hasFrame("HexColor1.png"));  // frames as soon as the sheet is in
    while (loading->loaded() < 14) settledFrame();
    EXPECT_EQ(loading->requested(), 14);
    EXPECT_EQ(loading->animationsStarted(), 1);
    EXPECT_FLOAT_EQ(loading->progressBar()->getPercentage(), 100);
    loading->loadArmature(0);  // entered again by hand: no second load, it finishes instead
    EXPECT_EQ(loading->animationsStarted(), 1);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    for (int i = 0; i < 5; ++i) settledFrame();  // the armature's own completion finds nothing to do
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    bool preloaded = false;
    for (const auto& c : audio->calls()) preloaded = preloaded || (c.what == "preloadMusic" && c.path == "Audio/MainBG.mp3");
    EXPECT_TRUE(preloaded);
}

TEST_F(Loading, StartUpRunsTheLoadingScreenFirst) {
    // Clears the stage, so the loading screen found below can only have been put there by the
    // launch.
    Stage::instance().reset();
    ASSERT_TRUE(AppDelegate::onNativeLoad().applicationDidFinishLaunching());
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    AppDelegate::destroy();
}

TEST_F(Loading, AHomeScreenThatCannotBeBuiltGivesAnErrorScreenNamingTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's copy.
    const fs::path res = fs::temp_directory_path() / ("reef-nohome-" + std::to_string(::getpid()));
    fs::remove_all(res);
    fs::copy(REEF_RES_DIR, res, fs::copy_options::recursive);
    fs::remove(res / "CSBs" / "HomeScene.csb");
    Files::instance().setRoot(res.string());
    ErrorScene::clear();

    Stage::instance().replaceScene(LoadingScene::createScene());
    // Limited to 40 frames, so a loading screen that never ends fails the name check below and
    // does not hang the run.
    for (int i = 0; i < 40 && dynamic_cast<LoadingScene*>(running()); ++i) settledFrame();
    frames(2);
    ASSERT_EQ(running()->getName(), "ErrorScene");
    auto* text = dynamic_cast<Text*>(running()->getChildByName("errorText"));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getString().find("CSBs/HomeScene.csb is missing or damaged"), std::string::npos);
    EXPECT_EQ(ErrorScene::failure(), "cannot start: CSBs/HomeScene.csb is missing or damaged");
    ErrorScene::clear();
    // Files is shared by all tests, so the root is put back before the copy it points to is
    // deleted.
    Files::instance().setRoot(REEF_RES_DIR);
    fs::remove_all(res);
}

// The browser build's resource tree: the files of its later download moved aside until
// arrive(); every file returns to its place at the end.
class LateRest {
 public:
    LateRest()
        : m_res(std::filesystem::temp_directory_path() / ("reef-late-" + std::to_string(::getpid()))),
          m_later(m_res.string() + "-later") {
        namespace fs = std::filesystem;
        fs::remove_all(m_res);
        fs::remove_all(m_later);
        fs::copy(REEF_RES_DIR, m_res, fs::copy_options::recursive);
        m_files.assign(imageNames.begin(), imageNames.end());
        for (const char* f : {"xiangzi0.png", "xiangzi0.plist", "xiangzi.ExportJson", "Audio/MainBG.mp3"}) m_files.push_back(f);
        for (const std::string& f : m_files) {
            fs::create_directories((m_later / f).parent_path());
            fs::rename(m_res / f, m_later / f);
        }
        Files::instance().setRoot(m_res.string());
        Stage::instance().spriteFrames().removeAll();
        LateFiles::instance().expect();
    }
    ~LateRest() {
        arrival::reset();
        LateFiles::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        std::filesystem::remove_all(m_res);
        std::filesystem::remove_all(m_later);
    }
    void moveIn() {
        for (const std::string& f : m_files) std::filesystem::rename(m_later / f, m_res / f);
    }

 private:
    std::filesystem::path m_res, m_later;
    std::vector<std::string> m_files;
};

// The browser build starts with the files home needs and downloads the rest meanwhile: the
// loading screen skips what is not there, home shows, and a screen asked for before the rest is
// in waits under the page's mark, then opens with the sheet, the armature and the music loaded.
TEST_F(Loading, AScreenAskedForBeforeTheRestArrivesOpensOnceItIsIn) {
    LateRest files;
    std::vector<bool> marks;
    arrival::setWaitingMark([&marks](bool shown) { marks.push_back(shown); });

    Stage::instance().replaceScene(navigation::firstScene());
    for (int i = 0; i < 40 && !dynamic_cast<HomeScene*>(running()); ++i) settledFrame();
    auto* home = dynamic_cast<HomeScene*>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(Stage::instance().spriteFrames().hasFrame("HexColor1.png"));
    navigation::openSettings(home, 10);
    navigation::goLevelChoice(false);  // the later request is the one that opens
    for (int i = 0; i < 10; ++i) settledFrame();
    EXPECT_EQ(running(), home);
    EXPECT_EQ(home->getChildByName("set"), nullptr);
    EXPECT_EQ(marks, std::vector<bool>{true});

    files.moveIn();
    audio->clear();
    LateFiles::instance().arrived();
    for (int i = 0; i < 10 && !dynamic_cast<LevelScene*>(running()); ++i) settledFrame();
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Stage::instance().spriteFrames().hasFrame("HexColor1.png"));
    EXPECT_NE(ArmatureDataManager::instance().getArmatureData("xiangzi"), nullptr);
    bool music = false;
    for (const auto& c : audio->calls()) music = music || (c.what == "playMusic" && c.path == "Audio/MainBG.mp3");
    EXPECT_TRUE(music);
}

// A repeat visit has the rest in while the loading screen is still up: home still comes at
// the next frame, and the tables are loaded on home. The screen's own pictures, which it
// would not draw, are not loaded at all.
TEST_F(Loading, TheRestArrivingDuringTheLoadingScreenIsLoadedOnHome) {
    LateRest files;
    Stage::instance().replaceScene(navigation::firstScene());
    files.moveIn();
    audio->clear();
    LateFiles::instance().arrived();
    settledFrame();
    settledFrame();
    ASSERT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    for (const char* own : {"LoadingPop.png", "dolphin.png", "loading_top.png", "loading_under.png"})
        EXPECT_EQ(Stage::instance().textures().getTextureForKey(own), nullptr) << own << ": never drawn";
    for (int i = 0; i < 10 && !arrival::isReady(); ++i) settledFrame();
    EXPECT_TRUE(arrival::isReady());
    EXPECT_TRUE(Stage::instance().spriteFrames().hasFrame("HexColor1.png"));
    EXPECT_NE(ArmatureDataManager::instance().getArmatureData("xiangzi"), nullptr);
}

}  // namespace
