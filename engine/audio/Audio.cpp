#include "engine/audio/Audio.h"

namespace eng {
namespace {

// Used without an audio device: plays nothing, remembers only whether music "plays".
class SilentAudio : public AudioBackend {
 public:
    void preloadMusic(const std::string&) override {}
    void preloadEffect(const std::string&) override {}
    void playMusic(const std::string&, bool) override { m_playing = true; }
    void stopMusic() override { m_playing = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return m_playing; }
    void playEffect(const std::string&, bool, float, float, float) override {}

 private:
    bool m_playing = false;
};

}  // namespace

Audio& Audio::instance() {
    static Audio* audio = new Audio();  // never destroyed, like the stage
    return *audio;
}

Audio::Audio() : m_backend(std::make_unique<SilentAudio>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

}  // namespace eng
