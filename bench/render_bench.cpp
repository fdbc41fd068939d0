// N sprites moving under actions, drawn offscreen through the engine, against the
// same N sprites moved by a plain loop and drawn with raw SDL2 calls into the same
// kind of software target. Both sides skip sprites wholly off the picture.
//
// Engine and raw frames run in short rounds in one process, the order swapped every
// round, so that machine load falls on both sides alike; the ratio printed is the
// median of the rounds' ratios with its spread. Under valgrind (when installed) it
// also counts the instructions of a frame on each side.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Callgrind.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace {

constexpr int kSide = 24;        // sprite picture, pixels
constexpr float kTravel = 60;    // each sprite swims this far and back, 1 s each way
constexpr int kWidth = 800, kHeight = 1280;

std::vector<uint8_t> picture() {
    std::vector<uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &px[(y * kSide + x) * 4];
            float d = std::hypot(x - kSide / 2.0f, y - kSide / 2.0f);
            p[0] = 80; p[1] = 190; p[2] = 230;
            p[3] = d < kSide / 2.0f ? 255 : 0;  // a disc: blending matters
        }
    return px;
}

eng::Vec2 start(int i) { return {static_cast<float>(20 + (i * 37) % 740), static_cast<float>(20 + (i * 91) % 1220)}; }
eng::Vec2 travel(int i) { return {kTravel * ((i % 3) - 1), kTravel * ((i % 2) ? 1.0f : -1.0f)}; }

class EngineSide {
 public:
    explicit EngineSide(int n) {
        eng::logsink::setEcho(false);
        eng::Stage& stage = eng::Stage::instance();
        stage.reset();
        stage.setView("bench", {kWidth, kHeight});
        stage.setDesignResolutionSize({kWidth, kHeight});
        m_renderer = eng::SdlRenderer::createOffscreen(kWidth, kHeight);
        eng::Texture* texture = stage.textures().addTexture("disc", kSide, kSide, picture());
        eng::Scene* scene = eng::Scene::create();
        stage.runWithScene(scene);
        for (int i = 0; i < n; ++i) {
            eng::Sprite* s = eng::Sprite::createWithTexture(texture);
            s->setPosition(start(i));
            scene->addChild(s);
            s->runAction(eng::repeatForever(eng::sequence({eng::moveBy(1.0f, travel(i)), eng::moveBy(1.0f, travel(i) * -1.0f)})));
        }
        stage.setRenderer(m_renderer.get());
    }
    ~EngineSide() {
        eng::Stage& stage = eng::Stage::instance();
        stage.setRenderer(nullptr);
        stage.reset();
    }
    void frame() { eng::Stage::instance().step(1.0f / 60); }

 private:
    std::unique_ptr<eng::SdlRenderer> m_renderer;
};

class RawSide {
 public:
    explicit RawSide(int n) {
        m_target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        // The picture in the target's pixel order, as the engine uploads it.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        std::vector<uint8_t> px = picture(), argb(px.size());
        SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_RGBA32, px.data(), kSide * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), kSide * 4);
        SDL_UpdateTexture(m_texture, nullptr, argb.data(), kSide * 4);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
        for (int i = 0; i < n; ++i) m_fish.push_back({start(i).x, start(i).y, travel(i).x, travel(i).y});
    }
    ~RawSide() {
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_target);
    }
    void frame() {
        m_time += 1.0 / 60;
        double phase = std::fmod(m_time, 2.0);
        float k = static_cast<float>(phase < 1 ? phase : 2 - phase);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        for (const Fish& f : m_fish) {
            SDL_FRect dst{f.x + f.dx * k - kSide / 2.0f, kHeight - (f.y + f.dy * k) - kSide / 2.0f, kSide, kSide};
            if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= kWidth || dst.y >= kHeight) continue;
            SDL_RenderCopyF(m_renderer, m_texture, nullptr, &dst);
        }
        SDL_RenderFlush(m_renderer);
    }

 private:
    struct Fish { float x, y, dx, dy; };
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<Fish> m_fish;
    double m_time = 0;
};

template <class Side>
double timeFrames(Side& side, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) side.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Ratio { double median = 0, low = 0, high = 0, engineMs = 0, rawMs = 0; };
std::map<int, Ratio> g_ratios;

// Rounds of a few frames each side, alternating which goes first.
void interleaved(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int framesPerRound = n >= 10000 ? 4 : 16;
    EngineSide engine(n);
    RawSide raw(n);
    timeFrames(engine, framesPerRound);  // warm both up
    timeFrames(raw, framesPerRound);
    std::vector<double> ratios, engineTimes, rawTimes;
    for (auto _ : state) {
        bool engineFirst = ratios.size() % 2 == 0;
        double e = 0, r = 0;
        if (engineFirst) { e = timeFrames(engine, framesPerRound); r = timeFrames(raw, framesPerRound); }
        else { r = timeFrames(raw, framesPerRound); e = timeFrames(engine, framesPerRound); }
        ratios.push_back(e / r);
        engineTimes.push_back(e);
        rawTimes.push_back(r);
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    Ratio& out = g_ratios[n];
    out.median = median(ratios);
    out.low = sorted[sorted.size() / 4];  // the middle half of the rounds
    out.high = sorted[sorted.size() * 3 / 4];
    out.engineMs = median(engineTimes) * 1e3;
    out.rawMs = median(rawTimes) * 1e3;
    state.counters["ratio"] = out.median;
    state.counters["engine_ms"] = out.engineMs;
    state.counters["raw_ms"] = out.rawMs;
}

// Leaving a scene of N sprites, each with its actions: linear in N.
void stageReset(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<EngineSide>(n);
        state.ResumeTiming();
        eng::Stage::instance().reset();
        state.PauseTiming();
        side.reset();
        state.ResumeTiming();
    }
}

// --- Instructions per frame: this program again under callgrind, counting inside countedFrames only.

template <class Side>
__attribute__((noinline)) void countedFrames(Side& side, int frames) {
    for (int i = 0; i < frames; ++i) side.frame();
}

int countOnly(const std::string& side, int n, int frames) {
    if (side == "engine") {
        EngineSide s(n);
        s.frame();
        countedFrames(s, frames);
    } else {
        RawSide s(n);
        s.frame();
        countedFrames(s, frames);
    }
    return 0;
}

double instructionsPerFrame(const char* self, const char* side, int n, int frames) {
    double total = bench::callgrindInstructions("--collect-atstart=no '--toggle-collect=*countedFrames*'",
                                                std::string("'") + self + "' --count " + side + " " +
                                                    std::to_string(n) + " " + std::to_string(frames));
    return total < 0 ? -1 : total / frames;
}

}  // namespace

BENCHMARK(interleaved)->Arg(1000)->Arg(10000)->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(stageReset)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--count") return countOnly(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [n, r] : g_ratios)
        std::printf("engine / raw SDL2, %5d sprites: %.3f (middle half of rounds %.3f … %.3f; %.2f ms / %.2f ms a frame)"
                    " (goal: at most 1.05)%s\n",
                    n, r.median, r.low, r.high, r.engineMs, r.rawMs, r.median > 1.05 ? "  OVER" : "");
    if (std::system("command -v valgrind >/dev/null 2>&1") == 0) {
        for (int n : {10000}) {
            double e = instructionsPerFrame(argv[0], "engine", n, 3), r = instructionsPerFrame(argv[0], "raw", n, 3);
            if (e > 0 && r > 0)
                std::printf("instructions a frame, %5d sprites: engine %.1f M, raw SDL2 %.1f M, ratio %.3f\n", n, e / 1e6,
                            r / 1e6, e / r);
        }
    }
    benchmark::Shutdown();
    return 0;
}
