// An audio backend that plays nothing and remembers what it was asked, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class RecordingAudio : public AudioBackend {
 public:
    struct Call {
        std::string what;  // "preloadMusic", "preloadEffect", "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "playEffect"
        std::string path;
        bool loop = false;
    };

    void preloadMusic(const std::string& path) override { record("preloadMusic", path); }
    void preloadEffect(const std::string& path) override { record("preloadEffect", path); }
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return m_playing; }
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<std::string> effects() const;  // paths of the effects played, in order
    const std::string& currentMusic() const { return m_music; }
    bool isMusicPaused() const { return m_paused; }
    void clear() { m_calls.clear(); }

 private:
    void record(const char* what, const std::string& path = {}, bool loop = false) { m_calls.push_back({what, path, loop}); }
    std::vector<Call> m_calls;
    std::string m_music;
    bool m_playing = false, m_paused = false;
};

}  // namespace eng
