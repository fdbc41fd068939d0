// Drawn frames of the play screen on the largest shipped level while a piece is dragged,
// with the software renderer (the window's fallback), and the start-up of the program to
// its home screen. Goals: a drawn frame in at most 4 ms, the home screen in under 100 ms.
// Under valgrind (when installed) it also counts the instructions of a drawn frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/automation/BoardSolver.h"
#include "bench/Callgrind.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/scene/Stage.h"
#include "levels/Level.h"
#include "levels/LevelFiles.h"
#include "levels/LevelSets.h"
#include "puzzle/GameScene.h"

namespace {

struct LevelRef {
    std::string set;
    int level = 0;
};

// The shipped level with the most free cells (ties: the most pieces), found afresh each run so
// that renumbered or regenerated sets cannot leave the bench on a smaller one.
LevelRef largestLevel() {
    LevelRef best;
    int bestCells = -1, bestPieces = -1;
    auto consider = [&](const std::string& set) {
        levelfile::SetElements elements = levelfile::openSet(set);
        for (int n = 1; n <= levelfile::kMaxLevels; ++n) {
            if (!elements.board[static_cast<size_t>(n)] || !elements.pieces[static_cast<size_t>(n)]) continue;
            reeflevels::Level level = reeflevels::readLevel(elements.board[static_cast<size_t>(n)],
                                                             elements.pieces[static_cast<size_t>(n)], nullptr);
            int cells = level.freeCells(), pieces = static_cast<int>(level.pieceColors().size());
            if (cells > bestCells || (cells == bestCells && pieces > bestPieces)) {
                best = {set, n};
                bestCells = cells;
                bestPieces = pieces;
            }
        }
    };
    for (const levelfile::LevelSet& set : levelfile::kLevelSets) consider(set.name);
    std::printf("largest level: %s:%d, %d cells and %d pieces\n", best.set.c_str(), best.level, bestCells, bestPieces);
    return best;
}

// The play screen with a piece held, ready to be moved a little every frame.
class Drag {
 public:
    Drag() : m_data(std::filesystem::temp_directory_path() / ("reef-bench-" + std::to_string(::getpid()))) {
        eng::logsink::setEcho(false);
        eng::Audio::instance().setBackend(std::make_unique<eng::RecordingAudio>());
        eng::Files::instance().reset();
        eng::Files::instance().setRoot(REEF_RES_DIR);
        for (const char* p : {"CSBs", "fonts", "sounds", "Animations"}) eng::Files::instance().addSearchPath(p);
        std::filesystem::remove_all(m_data);
        eng::SettingsStore::instance().open(m_data.string());
        eng::setTextRasterizer(eng::createSdlText());
        eng::Stage& stage = eng::Stage::instance();
        stage.reset();
        stage.setView("bench", {800, 1280});
        stage.setDesignResolutionSize({800, 1280});
        stage.setSettledLoads(true);
        stage.runWithScene(eng::Scene::create());
        static const LevelRef largest = largestLevel();
        auto lv = levelfile::openLevel(largest.set, largest.level);
        stage.replaceScene(GameScene::createScene({largest.set, largest.level, lv}));
        steps(30);  // the curtains open
        m_renderer = eng::SdlRenderer::createOffscreen(800, 1280);
        stage.setRenderer(m_renderer.get());
        std::string error;
        if (GameScene::shown() && GameScene::shown()->board())
            if (auto move = automation::nextMove(*GameScene::shown()->board(), error)) {
                m_from = move->from;
                m_to = move->to;
                m_holding = true;
            }
        stage.events().dispatchTouch(eng::TouchPhase::began, m_from);
        frame();
    }
    ~Drag() {
        eng::Stage& stage = eng::Stage::instance();
        stage.events().dispatchTouch(eng::TouchPhase::ended, m_from);
        stage.setRenderer(nullptr);
        stage.reset();
        levelfile::LevelFiles::instance().clear();
        eng::setTextRasterizer(nullptr);
        eng::Audio::instance().setBackend(nullptr);
        eng::Files::instance().reset();
        std::filesystem::remove_all(m_data);
    }
    bool holding() const { return m_holding; }
    // The finger moves back and forth between the tray and the piece's place, 2 s each way.
    void frame() {
        ++m_frame;
        float k = static_cast<float>(std::abs(std::fmod(m_frame / 120.0, 2.0) - 1.0));
        eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::moved, m_from + (m_to - m_from) * k);
        eng::Stage::instance().step(1.0f / 60);
    }

 private:
    static void steps(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60);
    }
    std::filesystem::path m_data;
    std::unique_ptr<eng::SdlRenderer> m_renderer;
    eng::Vec2 m_from, m_to;
    bool m_holding = false;
    int m_frame = 0;
};

void drawnDragFrame(benchmark::State& state) {
    Drag drag;
    if (!drag.holding()) {
        state.SkipWithError("no piece to drag on the largest level");
        return;
    }
    for (int i = 0; i < 10; ++i) drag.frame();
    for (auto _ : state) drag.frame();
}

__attribute__((noinline)) void countedFrames(Drag& drag, int frames) {
    for (int i = 0; i < frames; ++i) drag.frame();
}

int countOnly(int frames) {
    Drag drag;
    for (int i = 0; i < 3; ++i) drag.frame();
    countedFrames(drag, frames);
    return 0;
}

// The program to its home screen (the loading chain's frames), headless, as a player's start.
const std::string kStart = std::string("'") + REEF_PROGRAM + "' --headless --frames 16 --res '" + REEF_RES_DIR +
                           "' --data-dir /tmp/reef-bench-start";

void startToHome(benchmark::State& state) {
    for (auto _ : state) {
        std::filesystem::remove_all("/tmp/reef-bench-start");
        if (std::system((kStart + " >/dev/null 2>&1").c_str()) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
    }
    std::filesystem::remove_all("/tmp/reef-bench-start");
}

}  // namespace

BENCHMARK(drawnDragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(startToHome)->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--count") return countOnly(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (std::system("command -v valgrind >/dev/null 2>&1") == 0) {
        constexpr int kFrames = 5;
        double frame = bench::callgrindInstructions("--collect-atstart=no '--toggle-collect=*countedFrames*'",
                                           std::string("'") + argv[0] + "' --count " + std::to_string(kFrames));
        if (frame > 0) std::printf("instructions a drawn drag frame (software renderer): %.1f M\n", frame / kFrames / 1e6);
        double start = bench::callgrindInstructions("", kStart);
        std::filesystem::remove_all("/tmp/reef-bench-start");
        if (start > 0) std::printf("instructions to the home screen (16 frames, headless): %.0f M\n", start / 1e6);
    }
    benchmark::Shutdown();
    return 0;
}
