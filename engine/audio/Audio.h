// Simple audio: one background-music channel and fire-and-forget effects.
// The facade forwards to one backend; the default is silent, the desktop
// installs SDL2_mixer, tests install the recording backend.
#pragma once

#include <memory>
#include <string>

namespace eng {

// What an audio backend provides.
class AudioBackend {
 public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;  // replaces the current track
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
};

class Audio {
 public:
    static Audio& instance();
    // Takes ownership; null restores the silent backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }

    void preloadMusic(const std::string& path) { m_backend->preloadMusic(path); }
    void preloadEffect(const std::string& path) { m_backend->preloadEffect(path); }
    void playMusic(const std::string& path, bool loop) { m_backend->playMusic(path, loop); }
    void stopMusic() { m_backend->stopMusic(); }
    void pauseMusic() { m_backend->pauseMusic(); }
    void resumeMusic() { m_backend->resumeMusic(); }
    bool isMusicPlaying() const { return m_backend->isMusicPlaying(); }
    void playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f) {
        m_backend->playEffect(path, loop, pitch, pan, gain);
    }

 private:
    Audio();
    std::unique_ptr<AudioBackend> m_backend;
};

}  // namespace eng
