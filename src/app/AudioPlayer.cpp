/*
 * Maps the game's sound events to audio files and passes them to the engine, skipping files that
 * are not there yet. The music and sound choices live in saved storage. The play methods do not
 * look at them: startMusic checks the one for music, and playIfSoundOn the one for effects.
 */
#include "app/AudioPlayer.h"

#include "app/Navigation.h"
#include "app/RandomStreams.h"
#include "app/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Files.h"

std::shared_ptr<AudioPlayer> AudioPlayer::instance = std::make_shared<AudioPlayer>();

namespace {
constexpr const char* kMenuMusic = "Audio/MainBG.mp3";
constexpr const char* kGameMusic = "Audio/deepsea.mp3";

// A sound still on its way (the browser's later download) is left out until it is in.
bool present(const char* path) { return eng::Files::instance().exists(path); }

void music(const char* path) {
    if (present(path)) eng::Audio::instance().playMusic(path, true);
}

void effect(const char* path) {
    if (present(path)) eng::Audio::instance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

void AudioPlayer::loadResources() {
    eng::Audio& audio = eng::Audio::instance();
    // Files still missing are passed over, so a call made after they arrive can preload them. The
    // lists don't limit what can be played: Audio/Retry.mp3 is not among them.
    for (const char* path : {kMenuMusic, kGameMusic})
        if (present(path)) audio.preloadMusic(path);
    for (const char* path : {"Audio/click.mp3", "Audio/Complete.mp3", "Audio/HoldUp.mp3", "Audio/PutDownRight.mp3",
                             "Audio/PutDownWrong.mp3", "Audio/GetReward.mp3", "Audio/PointOut.mp3",
                             "Audio/Transition.mp3", "Audio/AchieveIn.mp3"})
        if (present(path)) audio.preloadEffect(path);
}

void AudioPlayer::startMusic() {
    if (getMusicOn()) music(navigation::playScreenShown() ? kGameMusic : kMenuMusic);
}

bool AudioPlayer::getMusicOn() const { return saved::get(keys::musicOn); }
bool AudioPlayer::getSoundOn() const { return saved::get(keys::soundOn); }

void AudioPlayer::setMusicOn(bool on) {
    // Stored first, because startMusic reads the setting back and would stay silent on the old
    // value.
    saved::set(keys::musicOn, on);
    if (!on) {
        eng::Audio::instance().stopMusic();
        return;
    }
    startMusic();
}

void AudioPlayer::setSoundOn(bool on) { saved::set(keys::soundOn, on); }

// Starts the music whatever the setting says, so a caller that must respect it checks getMusicOn
// first or uses startMusic.
void AudioPlayer::playLevelBackgroundMusic() { music(kMenuMusic); }
void AudioPlayer::playGameBackgroundMusic() { music(kGameMusic); }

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
    // Picks one of the two voices at random, drawing from the backdrop stream and not from the one
    // that decides rewards.
    const bool help = randomStreams::below(randomStreams::Stream::backdrop, 2) == 1;
    effect(help ? "Audio/jellyfish_help.mp3" : "Audio/jellyfish_hello.mp3");
}

void playIfSoundOn(void (AudioPlayer::*play)()) {
    // The local copy keeps the player alive until the call returns, even if instance is replaced
    // meanwhile. With no player nothing happens.
    std::shared_ptr<AudioPlayer> player = AudioPlayer::instance;
    if (player && player->getSoundOn()) ((*player).*play)();
}
