// Checks level files: the format's limits, the pairing of boards and pieces, the drawn solution,
// the set's piece range, a unique solution, and a tray every piece of which can be tapped.
#pragma once

#include <string>
#include <vector>

#include "levels/Level.h"
#include "levels/Solver.h"

namespace levelfile {
struct LevelSet;
}

namespace reeflevels {

struct Problem {
    std::string file;
    int level = 0;  // 0: the file as a whole
    std::string what;
};

struct CheckOptions {
    bool fullSets = true;  // every set's files hold levels 1..80 exactly once
};

struct CheckResult {
    std::vector<Problem> problems;
    int sets = 0, files = 0, levels = 0;
};

// Files or folders (every *.xml in them); "<S>.xml" and "<S>2.xml" form the set S.
CheckResult check(const std::vector<std::string>& paths, const CheckOptions& options = {});

// A level's pieces and board as a puzzle; shapes in tray order, with their colours.
struct Analysis {
    Puzzle puzzle;
    std::vector<int> colors;
    uint64_t fixedCells = 0;
    Solution solution;
};
Analysis analyse(const Level& level, int limit = 2);

// What is wrong with one level beyond the readers' faults (set may be null: no range check).
std::vector<std::string> levelProblems(const Level& level, const levelfile::LevelSet* set, const Analysis& analysis);

// Both files of one set, parsed; the problems of reading them are added to result.
struct SetFiles {
    std::string name, boardPath, piecesPath;
    std::vector<Level> levels;  // paired levels, in board file order
};
bool loadSet(SetFiles& set, CheckResult& result, const CheckOptions& options);

// The sets named by paths (as check() groups them); problems of grouping go to result.
std::vector<SetFiles> findSets(const std::vector<std::string>& paths, CheckResult& result);

}  // namespace reeflevels
