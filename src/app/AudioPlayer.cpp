/*
 * Passes the game's sound requests on to the audio engine and keeps the music and sound switches
 * in the stored settings. The object has no data of its own, so the settings are the only state.
 * Switching music acts at once, while the sound switch is merely stored and takes effect where
 * callers ask for it, as playIfSoundOn() does.
 */
#include "app/AudioPlayer.h"

#include <cstdlib>

#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "engine/audio/Audio.h"

// Made during static initialisation; construction does not touch the audio engine, so
// loadResources() has to be called separately.
std::shared_ptr<AudioPlayer> AudioPlayer::instance = std::make_shared<AudioPlayer>();

namespace {
constexpr const char* kMenuMusic = "Audio/MainBG.mp3";
constexpr const char* kGameMusic = "Audio/deepsea.mp3";

void effect(const char* path) { eng::Audio::instance().playEffect(path, false, 1.0f, 0.0f, 1.0f); }
}  // namespace

void AudioPlayer::loadResources() {
    eng::Audio& audio = eng::Audio::instance();
    audio.preloadMusic(kMenuMusic);
    audio.preloadMusic(kGameMusic);
    for (const char* path : {"Audio/click.mp3", "Audio/Complete.mp3", "Audio/HoldUp.mp3", "Audio/PutDownRight.mp3",
                             "Audio/PutDownWrong.mp3", "Audio/GetReward.mp3", "Audio/PointOut.mp3",
                             "Audio/Transition.mp3", "Audio/AchieveIn.mp3"})
        audio.preloadEffect(path);
}

bool AudioPlayer::getMusicOn() const { return saved::get(keys::musicOn); }
bool AudioPlayer::getSoundOn() const { return saved::get(keys::soundOn); }

void AudioPlayer::setMusicOn(bool on) {
    saved::set(keys::musicOn, on);
    // Off stops the track. On has no paused track to return to, so it starts one afresh, chosen by
    // whether the play screen is showing.
    if (!on) {
        eng::Audio::instance().stopMusic();
        return;
    }
    eng::Audio::instance().playMusic(navigation::playScreenShown() ? kGameMusic : kMenuMusic, true);
}

void AudioPlayer::setSoundOn(bool on) { saved::set(keys::soundOn, on); }

// Neither music call looks at the music switch; a caller that must respect it asks getMusicOn()
// first.
void AudioPlayer::playLevelBackgroundMusic() { eng::Audio::instance().playMusic(kMenuMusic, true); }
void AudioPlayer::playGameBackgroundMusic() { eng::Audio::instance().playMusic(kGameMusic, true); }

void AudioPlayer::playClickSound() { effect("Audio/click.mp3"); }
void AudioPlayer::playHoldUpSound() { effect("Audio/HoldUp.mp3"); }
void AudioPlayer::playPutDownRightSound() { effect("Audio/PutDownRight.mp3"); }
void AudioPlayer::playPutDownWrongSound() { effect("Audio/PutDownWrong.mp3"); }
void AudioPlayer::playCompleteSound() { effect("Audio/Complete.mp3"); }
void AudioPlayer::playRestartSound() { effect("Audio/Retry.mp3"); }
void AudioPlayer::playTransitionSound() { effect("Audio/Transition.mp3"); }
void AudioPlayer::playGetPointOutSound() { effect("Audio/GetReward.mp3"); }
void AudioPlayer::playUsePointOutSound() { effect("Audio/PointOut.mp3"); }
void AudioPlayer::playGetAchievementSound() { effect("Audio/AchieveIn.mp3"); }
void AudioPlayer::playFishGetBoxSound() { effect("Audio/FishGetBox.mp3"); }

void AudioPlayer::playJellyFishSound() {
    // An odd random number picks the first clip, an even one the second.
    effect(std::rand() % 2 == 1 ? "Audio/jellyfish_help.mp3" : "Audio/jellyfish_hello.mp3");
}

void playIfSoundOn(void (AudioPlayer::*play)()) {
    // The local copy keeps the player alive until the effect call returns, even if the shared
    // pointer is replaced meanwhile. With no player nothing is played. A call looks like
    // playIfSoundOn(&AudioPlayer::playClickSound).
    std::shared_ptr<AudioPlayer> player = AudioPlayer::instance;
    if (player && player->getSoundOn()) ((*player).*play)();
}
