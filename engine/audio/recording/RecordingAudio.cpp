/*
 * Logs each request and keeps a small model of the music state that can be queried without any
 * sound.
 */
#include "engine/audio/recording/RecordingAudio.h"

namespace eng {

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop);
    // Stays set after stopMusic, so currentMusic names the last track requested.
    m_music = path;
    m_playing = true;
    m_paused = false;
}

void RecordingAudio::stopMusic() {
    record("stopMusic");
    m_playing = false;
    m_paused = false;
}

void RecordingAudio::pauseMusic() {
    record("pauseMusic");
    // Paused music still counts as playing; without music a pause is only logged.
    if (m_playing) m_paused = true;
}

void RecordingAudio::resumeMusic() {
    record("resumeMusic");
    m_paused = false;
}

void RecordingAudio::playEffect(const std::string& path, bool loop, float, float, float) {
    record("playEffect", path, loop);
}

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (const auto& c : m_calls)
        if (c.what == "playEffect") out.push_back(c.path);
    return out;
}

}  // namespace eng
