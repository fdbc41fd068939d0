// The folders of src/ and the arrows allowed between them (README.md, "Layout"): every
// #include of the game's sources must follow one. A screen never includes another
// folder's screen; only the navigation unit knows them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which unit a path under src/ (or an include path) belongs to.
std::string unitOf(const std::string& path) {
    if (path == "app/Navigation.cpp") return "navigation";
    for (const char* nested : {"app/automation/", "platform/web/"})
        if (path.rfind(nested, 0) == 0) return std::string(nested, std::string(nested).size() - 1);
    auto slash = path.find('/');
    return slash == std::string::npos ? "main" : path.substr(0, slash);
}

const std::map<std::string, std::set<std::string>>& allowedArrows() {
    static const std::set<std::string> screenUses{"engine", "platform", "app", "kit", "scenery", "levels"};
    static const std::map<std::string, std::set<std::string>> arrows{
        {"platform", {"engine"}},
        {"platform/web", {"engine", "platform"}},
        {"scenery", {"engine", "app"}},
        {"app", {"engine", "platform", "levels"}},
        {"kit", {"engine", "app"}},
        {"navigation", {"engine", "app", "levels", "home", "puzzle", "rewards", "selection"}},
        {"app/automation", {"engine", "app", "puzzle"}},
        {"home", screenUses},
        {"puzzle", screenUses},
        {"rewards", screenUses},
        {"selection", screenUses},
        {"web", {"engine", "platform", "app"}},
        {"main", {"engine", "platform", "app", "app/automation", "levels"}},
    };
    return arrows;
}

bool allowed(const std::string& from, const std::string& to) {
    if (from == to || (from == "navigation" && to == "app")) return true;
    auto it = allowedArrows().find(from);
    return it != allowedArrows().end() && it->second.count(to) > 0;
}

struct Include {
    std::string file;  // relative to src/
    int line = 0;
    std::string target;
};

// The quoted includes of every source file, that name a folder of src/, the engine or the levels.
std::vector<Include> includesOfSources(const fs::path& src) {
    static const std::regex quoted(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        std::ifstream in(p);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(text, m, quoted)) continue;
            std::string target = m[1];
            if (target.find('/') == std::string::npos) continue;  // a neighbour or a library header
            out.push_back({fs::relative(p, src).generic_string(), number, target});
        }
    }
    return out;
}

// The engine and the level library stand beside src/.
std::string unitOfTarget(const std::string& include) {
    for (const char* library : {"engine", "levels"})
        if (include.rfind(std::string(library) + "/", 0) == 0) return library;
    return unitOf(include);
}

TEST(Layout, EveryIncludeOfTheGameFollowsAnAllowedArrow) {
    std::vector<Include> includes = includesOfSources(fs::path(REEF_SOURCE_DIR) / "src");
    std::set<std::string> units;
    for (const Include& inc : includes) units.insert(unitOf(inc.file));
    // The walk saw the tree: every folder, and the navigation unit reaching the screens.
    for (const char* unit : {"app", "kit", "navigation", "home", "puzzle", "rewards", "selection", "platform"})
        EXPECT_TRUE(units.count(unit)) << "no source file of " << unit << " found";

    for (const Include& inc : includes) {
        std::string from = unitOf(inc.file), to = unitOfTarget(inc.target);
        EXPECT_TRUE(allowed(from, to)) << "src/" << inc.file << ":" << inc.line << " includes \"" << inc.target
                                       << "\": no arrow " << from << " -> " << to << " (README.md, Layout)";
    }
}

TEST(Layout, ArrowsKeepTheScreensApart) {
    struct Case {
        const char* file;
        const char* include;
        bool ok;
    };
    const Case cases[] = {
        {"selection/ResultsLayer.cpp", "puzzle/GameScene.h", false},
        {"puzzle/GameSceneWin.cpp", "selection/ResultsLayer.h", false},
        {"home/HomeScene.cpp", "rewards/DailyScene.h", false},
        {"rewards/DailyScene.cpp", "home/HomeScene.h", false},
        {"app/AudioPlayer.cpp", "puzzle/GameScene.h", false},
        {"kit/Kit.cpp", "home/HomeScene.h", false},
        {"app/Navigation.cpp", "home/HomeScene.h", true},
        {"app/Navigation.cpp", "selection/ResultsLayer.h", true},
        {"rewards/DailyPuzzlesScene.cpp", "levels/LevelFiles.h", true},
        {"puzzle/GameScene.cpp", "kit/Kit.h", true},
        {"home/ShopScene.h", "scenery/Backdrop.h", true},
        {"puzzle/Board.cpp", "puzzle/BoardCell.h", true},
        {"app/automation/BoardSolver.cpp", "puzzle/Board.h", true},
        {"platform/SDKUtil.cpp", "app/StoredKeys.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(allowed(unitOf(c.file), unitOfTarget(c.include)), c.ok) << c.file << " -> " << c.include;
}

}  // namespace
