/*
 * Plays music and effects through SDL_mixer behind the engine's audio interface. Preloading and
 * playing share one path: a cache lookup by the caller's path, then a load from the resolved file
 * on a miss, so playing without a preload works but loads at that moment. Loaded sounds stay
 * cached until the backend is destroyed. The factory opens the device before it builds the
 * backend, whose destructor closes it again.
 */
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

class SdlAudio : public AudioBackend {
 public:
    // Playback halts before the sounds are freed, and they are freed while the mixer is still
    // open. Null entries are remembered load failures.
    ~SdlAudio() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [path, m] : m_music)
            if (m) Mix_FreeMusic(m);
        for (auto& [path, c] : m_effects)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void preloadMusic(const std::string& path) override { music(path); }
    void preloadEffect(const std::string& path) override { effect(path); }

    void playMusic(const std::string& path, bool loop) override {
        Mix_Music* m = music(path);
        if (!m) return;
        // The loop arguments differ: music counts plays, so 1 is once, while a channel counts
        // extra repeats, so 0 is once.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log("cannot play %s: %s", path.c_str(), Mix_GetError());
    }
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0; }

    void playEffect(const std::string& path, bool loop, float, float pan, float gain) override {
        Mix_Chunk* c = effect(path);
        if (!c) return;
        int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0) return;  // every channel busy: this effect is skipped
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        // Pan -1 (left) … 1 (right); the centre leaves both sides at full level.
        float p = std::clamp(pan, -1.0f, 1.0f);
        // Only the side away from the pan is lowered: pan 0.5 gives left 255 * 0.5, rounded to
        // 128, and right 255.
        auto side = [](float v) { return static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + v))); };
        Mix_SetPanning(channel, side(-p), side(p));
    }

 private:
    Mix_Music* music(const std::string& path) {
        return loaded(m_music, path, "music", [](SDL_RWops* file) { return Mix_LoadMUS_RW(file, 1); });
    }

    Mix_Chunk* effect(const std::string& path) {
        return loaded(m_effects, path, "sound", [](SDL_RWops* file) { return Mix_LoadWAV_RW(file, 1); });
    }

    // A file that cannot be loaded is logged once and remembered as null; a missing one is
    // looked for again next time, as it may still arrive (the browser's later files).
    template <class Sound, class Load>
    static Sound* loaded(std::map<std::string, Sound*>& cache, const std::string& path, const char* kind, Load load) {
        auto it = cache.find(path);
        if (it != cache.end()) return it->second;
        std::string full = Files::instance().fullPath(path);
        if (full.empty()) return nullptr;
        // The loaders' final argument of 1 makes them close this file themselves.
        Sound* sound = load(SDL_RWFromFile(full.c_str(), "rb"));
        if (!sound) log("cannot load %s %s: %s", kind, full.c_str(), Mix_GetError());
        return cache[path] = sound;
    }

    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_effects;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no audio device (%s): sound is silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // 1024 sample frames at 44100 Hz make a buffer of about 23 ms. On failure the earlier steps
    // are undone here, as no backend exists whose destructor would do it.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no audio device (%s): sound is silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_unique<SdlAudio>();
}

}  // namespace eng
