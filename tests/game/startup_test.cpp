#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "tests/engine/FaultyFileSystem.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stage, the delegate and the audio backend are process-wide, so each case starts from a reset
// stage and drops all three at its end.
class StartUp : public ::testing::Test {
 protected:
    void SetUp() override { eng::Stage::instance().reset(); }
    void TearDown() override {
        eng::Stage::instance().reset();
        AppDelegate::destroy();
        // Without this the recording backend of one case would still take the sounds of the next.
        eng::Audio::instance().setBackend(nullptr);
    }
    // A launch of the program as the platform does it, on a fresh store object reading the same folder.
    void launch() {
        settings.reopen();
        eng::Stage::instance().reset();
        // A failed ASSERT here leaves only launch(), not the case that called it; the case goes on
        // with its own checks.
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
    // Lives as long as the case, so several launches share one folder while other cases do not see
    // it.
    TempSettings settings{"startup"};
};

TEST_F(StartUp, FirstLaunchSeedsAndReportsTwoHintsOnceOnly) {
    // These three are the defaults of an empty store. Reading them stores nothing, so the launch
    // below still counts as the first.
    EXPECT_EQ(saved::get(keys::pointOut), 0);
    EXPECT_TRUE(saved::get(keys::firstTime));
    EXPECT_EQ(saved::get(keys::winNum), -1);
    eng::logsink::clear();
    launch();
    EXPECT_EQ(saved::get(keys::pointOut), 2);
    EXPECT_FALSE(saved::get(keys::firstTime));
    EXPECT_EQ(stockReports(), std::vector<std::string>{R"([{"propsId":"PointOut","propsLeft":2}])"});
    // One is neither the seeded two nor zero, so a second seeding or a reset would both show.
    saved::set(keys::pointOut, 1);  // a hint spent
    eng::logsink::clear();
    launch();
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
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
    // Taken before the move, because Audio owns the backend from then on. The pointer holds until
    // the backend is replaced.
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
    // The pause kept the track: the music goes on and no other track was started in between.
    EXPECT_EQ(audio->currentMusic(), "Audio/deepsea.mp3");
}

}  // namespace

// Values that pass the file's checksum but that the game never writes are brought into range.
TEST_F(StartUp, StoredValuesOutsideTheirRangeAreCorrectedAndLogged) {
    struct Case {
        const char* key;
        int stored, expected;
    };
    // The star total is then recounted from the sets (PRAWN's 80); that has its own test below.
    const Case cases[] = {
        {"StarNumber", 2147483647, 80},   {"StarNumber", -1, 80},
        {"PRAWN", -3, 0},                 {"SEA_TURTLE", 81, 80},
        {"PointOut", -2, 0},              {"PointOut", 2147483647, 1000000},
        {"WinNum", -5, -1},               {"LastDailyDay", 367, 366},
        {"EasyDailyDay", -1, 0},          {"LastDailyDays", -1, 0},
        {"continueDay", -7, 0},           {"HardDailyDays", 2147483647, 2932896},  // 31 December 9999
        {"achive_PRAWN", 3, 2},           {"achive_CORAL", -1, 0},
        {"progress_PRAWN", -4, 0},        {"progress_CORAL", 2147483647, 1000000000},
    };
    const Case kept[] = {{"PRAWN", 80, 80},           {"WinNum", -1, -1},
                         {"achive_OYSTER", 2, 2},     {"HardDailyDay", 366, 366},
                         {"ExpertDailyDays", 20522, 20522}, {"someoneElse", -9, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        for (const Case& k : kept) eng::SettingsStore::instance().setInt(k.key, k.stored);
        eng::SettingsStore::instance().setInt(c.key, c.stored);
        eng::logsink::clear();
        launch();
        settings.reopen();
        EXPECT_EQ(saved::getInt(c.key, 12345), c.expected);
        for (const Case& k : kept) {
            if (std::string(k.key) == c.key) continue;
            EXPECT_EQ(saved::getInt(k.key, 12345), k.expected) << k.key;
        }
        EXPECT_TRUE(eng::logsink::contains("\"" + std::string(c.key) + "\" holds " + std::to_string(c.stored)));
        int corrections = 0;
        for (const std::string& line : eng::logsink::lines()) corrections += line.find(", outside ") != std::string::npos;
        EXPECT_EQ(corrections, 1);
    }
}

// A launch that cannot read the progress, or shares its folder with a running copy of the game,
// plays on with a line on every screen and never writes over what it did not read.
TEST_F(StartUp, ALaunchThatCannotSaveSafelyKeepsTheStoredProgressAndSaysSo) {
    using Op = eng::FileSystem::Op;
    const std::pair<const char*, int> progress[] = {
        {"PRAWN", 80}, {"STARFISH", 50}, {"StarNumber", 130}, {"PointOut", 40}};
    eng::SettingsStore& store = eng::SettingsStore::instance();
    for (bool otherCopy : {false, true}) {
        SCOPED_TRACE(otherCopy ? "a second copy of the game" : "an I/O error on every read");
        {
            eng::SettingsStore::Batch batch;
            for (auto [key, value] : progress) store.setInt(key, value);
            saved::set(keys::firstTime, false);
        }
        const std::string before = readAll(settings.dir() / "settings.dat");
        FaultyFileSystem files;
        eng::SettingsStore first;
        if (otherCopy) {
            store.open("");  // the running copy is another process that opened the folder first
            ASSERT_TRUE(first.open(settings.dir().string()));
        }
        else files.failAllOn(Op::Read, "settings.", EIO);
        store.setFileSystem(&files);
        eng::logsink::clear();
        launch();
        ASSERT_NE(eng::Stage::instance().getNotice(), nullptr);
        EXPECT_TRUE(eng::logsink::contains(otherCopy ? "notice: Reefwright is already open with this data folder"
                                                     : "notice: Your saved progress could not be read"));
        files.clearFaults();
        saved::set(keys::pointOut, 1);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(readAll(settings.dir() / "settings.dat"), before);

        store.setFileSystem(nullptr);
        first.open("");
        launch();
        EXPECT_EQ(eng::Stage::instance().getNotice(), nullptr);
        for (auto [key, value] : progress) EXPECT_EQ(store.getInt(key, -1), value) << key;
    }
}

// The star total is the sum of the sets' progress: a total that passes the checksum but says
// otherwise is recounted at launch from the corrected progress, logged once and saved in the same
// save as the range corrections; an agreeing total is neither logged nor written.
TEST_F(StartUp, AStarTotalThatContradictsTheSetsIsRecounted) {
    struct Case {
        const char* name;
        int stored, turtle;  // "StarNumber" and "SEA_TURTLE" as the file holds them
        int expected;
        const char* log;  // nullptr: nothing logged
    };
    const char* tooLarge =
        "settings: \"StarNumber\" holds 1000000000, but the sets' progress adds up to 167; corrected to 167";
    const char* tooSmall = "settings: \"StarNumber\" holds 12, but the sets' progress adds up to 95; corrected to 95";
    const Case cases[] = {
        {"too large, with a progress out of range", 1000000000, 81, 167, tooLarge},
        {"too small", 12, 8, 95, tooSmall},
        {"agreeing", 95, 8, 95, nullptr},
    };
    int saves = 0;
    eng::SettingsStore::instance().setAfterSaveHook([&saves] { ++saves; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SettingsStore& store = eng::SettingsStore::instance();
        store.setBool("firstTime", false);
        store.setInt("PRAWN", 80);
        store.setInt("CORAL", 7);
        store.setInt("SEA_TURTLE", c.turtle);
        store.setInt("StarNumber", c.stored);
        eng::logsink::clear();
        saves = 0;
        launch();
        EXPECT_EQ(saves, c.log ? 1 : 0);
        settings.reopen();
        EXPECT_EQ(saved::get(keys::starNumber), c.expected);
        int recounts = 0;
        for (const std::string& line : eng::logsink::lines())
            recounts += line.find("the sets' progress adds up to") != std::string::npos;
        EXPECT_EQ(recounts, c.log ? 1 : 0);
        EXPECT_TRUE(!c.log || eng::logsink::contains(c.log));
    }
    eng::SettingsStore::instance().setAfterSaveHook(nullptr);
}
