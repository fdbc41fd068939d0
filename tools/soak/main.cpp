// reefwright-soak MINUTES [RES_DIR]: plays levels one after another in one process, headless,
// through the touches a player makes: each level solved by dragging its pieces, "next" on the
// results, the rescue at level 80 closed with its button, then the next set. Every minute it
// prints the levels played, the resident memory and whether the stored progress is exact.
// When every set is done it starts again on an empty store.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StoredKeys.h"
#include "app/automation/BoardSolver.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"
#include "levels/LevelFiles.h"
#include "levels/LevelSets.h"
#include "puzzle/Board.h"
#include "puzzle/GameScene.h"
#include "rewards/RescueLayer.h"
#include "selection/ResultsLayer.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

void frames(int n) {
    for (int i = 0; i < n; ++i) Stage::instance().step(1.0f / 60);
}

void tap(Node* node) {
    Size s = node->getContentSize();
    Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
    Stage::instance().events().dispatchTouch(TouchPhase::began, at);
    Stage::instance().events().dispatchTouch(TouchPhase::ended, at);
}

double heapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double residentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

GameScene* open(const std::string& set, int level) {
    auto lv = levelfile::openLevel(set, level);
    if (!lv) return nullptr;
    Stage::instance().replaceScene(GameScene::createScene({set, level, lv}));
    frames(30);
    return GameScene::shown();
}

// Drags every piece to its place; true once the board is full.
bool solve(Board* board) {
    auto& events = Stage::instance().events();
    std::string error;
    while (auto move = automation::nextMove(*board, error)) {
        events.dispatchTouch(TouchPhase::began, move->from);
        for (int i = 1; i <= 6; ++i) {
            frames(1);
            events.dispatchTouch(TouchPhase::moved, move->from + (move->to - move->from) * (i / 6.0f));
        }
        events.dispatchTouch(TouchPhase::ended, move->to);
        for (int f = 0; board->isBusy() && f < 600; ++f) frames(1);
    }
    if (!error.empty()) std::fprintf(stderr, "soak: %s\n", error.c_str());
    return automation::isComplete(*board);
}

template <class T>
T* childOf(Node* parent) {
    for (Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

struct Progress {
    std::vector<std::string> sets;
    size_t set = 0;
    int done = 0;  // levels of the current set completed
};

// Whether a fresh store on the folder reads what the levels played so far must have stored.
bool storedExactly(const std::string& dir, const Progress& p) {
    SettingsStore store;
    if (!store.open(dir)) return false;
    int stars = 0;
    for (size_t i = 0; i < p.sets.size(); ++i) {
        int expected = i < p.set ? levelfile::kLevelsPerSet : i == p.set ? p.done : 0;
        if (store.getInt(p.sets[i], 0) != expected) return false;
        stars += expected;
    }
    return store.getInt("StarNumber", 0) == stars;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::atof(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: reefwright-soak MINUTES [RES_DIR]\n");
        return 2;
    }
    const double minutes = std::atof(argv[1]);
    const std::string res = argc > 2 ? argv[2] : (fs::canonical("/proc/self/exe").parent_path() / "res").string();
    const std::string dir = (fs::temp_directory_path() / ("reef-soak-" + std::to_string(::getpid()))).string();

    logsink::setEcho(false);
    setTextRasterizer(createSdlText());  // the labels are made as in the game
    Files::instance().setRoot(res);
    for (const char* p : {"CSBs", "fonts", "sounds", "Animations"}) Files::instance().addSearchPath(p);
    Stage& stage = Stage::instance();
    stage.setView("soak", {800, 1280});
    stage.setDesignResolutionSize({800, 1280});
    stage.setSettledLoads(true);
    stage.runWithScene(Scene::create());
    fs::remove_all(dir);
    SettingsStore::instance().open(dir);
    saved::set(keys::firstTime, false);

    Progress p;
    for (const levelfile::LevelSet& set : levelfile::kLevelSets) p.sets.emplace_back(set.name);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto interval = std::chrono::minutes(1);
    auto nextReport = start + interval;
    long played = 0;
    bool exact = true;
    int status = 0;
    GameScene* game = open(p.sets[0], 1);
    for (;;) {
        if (!game || !game->board() || !solve(game->board())) {
            std::fprintf(stderr, "soak: %s level %d could not be won\n", p.sets[p.set].c_str(), p.done + 1);
            status = 1;
            break;
        }
        ++played;
        ++p.done;
        ResultsLayer* results = nullptr;
        RescueLayer* rescue = nullptr;
        for (int f = 0; f < 60 * 15 && !results && !rescue; ++f) {
            frames(1);
            results = childOf<ResultsLayer>(game);
            rescue = childOf<RescueLayer>(game);
        }
        if (results) {
            tap(results->nextButton());  // the next level of the set
            frames(30);  // its curtains open
            game = GameScene::shown();
        } else if (rescue) {
            for (int f = 0; f < 60 * 15 && !rescue->okButton(); ++f) frames(1);
            if (rescue->okButton()) tap(rescue->okButton());
            frames(2);
            exact = storedExactly(dir, p) && exact;
            if (++p.set == p.sets.size()) {  // all done: again from an empty store
                fs::remove_all(dir);
                SettingsStore::instance().open(dir);
                saved::set(keys::firstTime, false);
                p.set = 0;
            }
            p.done = 0;
            game = open(p.sets[p.set], 1);  // the next set, as its grid opens it
        } else {
            std::fprintf(stderr, "soak: no results after %s level %d\n", p.sets[p.set].c_str(), p.done);
            status = 1;
            break;
        }
        const auto now = Clock::now();
        if (now >= nextReport) {
            exact = storedExactly(dir, p) && exact;
            double elapsed = std::chrono::duration<double>(now - start).count();
            std::printf("%6.0f s  %8ld levels  RSS %7.1f MB  heap in use %8.3f MB  stored progress %s\n", elapsed,
                        played, residentMegabytes(), heapMegabytes(), exact ? "exact" : "WRONG");
            std::fflush(stdout);
            nextReport += interval;
            if (elapsed >= minutes * 60) break;
        }
    }
    stage.reset();
    setTextRasterizer(nullptr);
    fs::remove_all(dir);
    return status != 0 ? status : exact ? 0 : 1;
}
