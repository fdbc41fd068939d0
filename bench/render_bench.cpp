// N sprites moving under actions, drawn offscreen through the engine, against the
// same N sprites moved by a plain loop and drawn with raw SDL2 calls into the same
// kind of software target. Prints engine / raw per N; the goal is at most 1.25.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"

namespace {

constexpr int kSide = 24;        // sprite picture, pixels
constexpr float kTravel = 60;    // each sprite swims this far and back, 1 s each way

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

void engineFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::logsink::setEcho(false);
    eng::Stage& stage = eng::Stage::instance();
    stage.reset();
    stage.setView("bench", {800, 1280});
    stage.setDesignResolutionSize({800, 1280});
    auto renderer = eng::SdlRenderer::createOffscreen(800, 1280);
    eng::Texture* texture = stage.textures().addTexture("disc", kSide, kSide, picture());
    eng::Scene* scene = eng::Scene::create();
    stage.runWithScene(scene);
    for (int i = 0; i < n; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(texture);
        s->setPosition(start(i));
        scene->addChild(s);
        eng::Vec2 step{kTravel * ((i % 3) - 1), kTravel * ((i % 2) ? 1.0f : -1.0f)};
        s->runAction(eng::repeatForever(eng::sequence({eng::moveBy(1.0f, step), eng::moveBy(1.0f, step * -1.0f)})));
    }
    stage.setRenderer(renderer.get());
    for (auto _ : state) stage.step(1.0f / 60);
    stage.setRenderer(nullptr);
    stage.reset();
}

void rawFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    std::vector<uint8_t> px = picture();
    SDL_UpdateTexture(t, nullptr, px.data(), kSide * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    struct Fish { float x, y, dx, dy; };
    std::vector<Fish> fish;
    for (int i = 0; i < n; ++i)
        fish.push_back({start(i).x, start(i).y, kTravel * ((i % 3) - 1), kTravel * ((i % 2) ? 1.0f : -1.0f)});
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        double phase = std::fmod(time, 2.0);
        float k = static_cast<float>(phase < 1 ? phase : 2 - phase);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Fish& f : fish) {
            SDL_FRect dst{f.x + f.dx * k - kSide / 2.0f, 1280 - (f.y + f.dy * k) - kSide / 2.0f, kSide, kSide};
            SDL_RenderCopyF(r, t, nullptr, &dst);
        }
        SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// Keeps the time per frame of each run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(engineFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(rawFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"1000", "10000"}) {
        auto e = reporter.times.find(std::string("engineFrames/") + n), r = reporter.times.find(std::string("rawFrames/") + n);
        if (e == reporter.times.end() || r == reporter.times.end() || r->second <= 0) continue;
        double ratio = e->second / r->second;
        std::printf("engine / raw SDL2, %5s sprites: %.2f (goal: at most 1.25)%s\n", n, ratio, ratio > 1.25 ? "  OVER" : "");
    }
    benchmark::Shutdown();
    return 0;
}
