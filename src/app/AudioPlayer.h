// The game's single entry point for sound: the music and sound switches in the
// stored settings, the two music tracks and the short effects. Effects do not
// look at the sound switch; every caller checks getSoundOn() first.
#pragma once

#include <memory>

class AudioPlayer {
 public:
    static std::shared_ptr<AudioPlayer> instance;

    void loadResources();
    // The music of the screen shown, when the music is on.
    void startMusic();

    bool getMusicOn() const;
    bool getSoundOn() const;
    void setMusicOn(bool on);
    void setSoundOn(bool on);
    void playLevelBackgroundMusic();
    void playGameBackgroundMusic();

    void playClickSound();
    void playHoldUpSound();
    void playPutDownRightSound();
    void playPutDownWrongSound();
    void playCompleteSound();
    void playRestartSound();
    void playTransitionSound();
    void playGetPointOutSound();
    void playUsePointOutSound();
    void playGetAchievementSound();
    void playFishGetBoxSound();
    void playJellyFishSound();
};

// Plays an effect only when sound is on: the check every caller makes.
void playIfSoundOn(void (AudioPlayer::*effect)());
