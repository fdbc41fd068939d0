// The SDL2_mixer backend plays the shipped sounds; without a device it is silent
// with one log line. SDL's dummy audio driver stands in for a sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

using namespace eng;

namespace {

// A backend made by createSdlAudio is driven through effects and music, and its faults are read
// from the log, because playEffect gives the tests no result to check. SDL picks its audio driver
// from the environment, so a test sets the variable before it creates the backend. The log is
// shared, and is cleared before each test so that its line count belongs to that test alone.
class SdlSound : public ::testing::Test {
 protected:
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        logsink::clear();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the choice of driver would otherwise
        // carry over into later tests.
        unsetenv("SDL_AUDIODRIVER");
        Files::instance().reset();
    }
};

TEST_F(SdlSound, EveryShippedSoundLoadsAndMusicPausesAndResumes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> audio = createSdlAudio();
    // The streamed message is evaluated only when the assertion fails, so back() is not called on
    // the empty log of a successful start.
    ASSERT_TRUE(audio) << logsink::lines().back();
    for (const char* name : {"click", "Complete", "HoldUp", "PutDownRight", "PutDownWrong", "GetReward", "PointOut",
                             "Transition", "AchieveIn", "Retry", "FishGetBox", "jellyfish_help", "jellyfish_hello"})
        audio->playEffect(std::string("Audio/") + name + ".mp3", false, 1.0f, 0.0f, 1.0f);
    audio->preloadMusic("Audio/MainBG.mp3");
    audio->playMusic("Audio/deepsea.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    audio->resumeMusic();
    // Starts a second track while the first still plays, with no stop between them.
    audio->playMusic("Audio/MainBG.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // An empty log is the proof that the sounds above loaded.
    EXPECT_TRUE(logsink::lines().empty()) << logsink::lines().front();

    audio->playEffect("Audio/none.mp3", false, 1.0f, 0.0f, 1.0f);
    audio->playEffect("Audio/none.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(logsink::lines().size(), 1u) << "a missing sound is reported once";
}

TEST_F(SdlSound, WithoutADeviceThereIsOneLogLineAndNoBackend) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(createSdlAudio());
    // Exactly one line is required before the next check reads index 0.
    ASSERT_EQ(logsink::lines().size(), 1u);
    EXPECT_NE(logsink::lines()[0].find("sound is silent"), std::string::npos);
}

}  // namespace
