/*
 * Carries out the commands of the level tool: each run function takes its arguments, loads sets
 * through the checker's findSets and loadSet or makes them with the generator, and prints or saves
 * the result. Results go to the `out` stream, usage and failure messages to stderr. The return
 * value is the exit status: 0 for success, 1 when the work fails or finds something wrong, 2 for
 * bad arguments. Except for runCheck, the commands that read files load them without asking for
 * full sets, so files with only some levels can be used.
 */
#include "tools/levels/Commands.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "levels/LevelFiles.h"
#include "levels/LevelSets.h"
#include "levels/Tray.h"
#include "tools/levels/Checker.h"
#include "tools/levels/Effort.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Pictures.h"

namespace reeflevels {
namespace {

// Puts a solution's figures on one line, shared by solve and stats. The placement counts are
// joined by commas, as in "3,5,2"; text beyond 255 characters is cut off.
std::string figuresLine(const Figures& f) {
    std::string c;
    for (int n : f.candidates) c += (c.empty() ? "" : ",") + std::to_string(n);
    char text[256];
    std::snprintf(text, sizeof text, "nodes %ld, choices %d, forced %d, placements %s, difficulty %.1f", f.nodes,
                  f.branchings, f.forced, c.c_str(), f.difficulty);
    return text;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Writes may still sit in the stream's buffer; flushing first makes a full disk show up in the
    // state returned below.
    out.flush();
    return static_cast<bool>(out);
}

// The positional arguments and --res; false on a malformed line.
bool pictureArgs(const std::vector<std::string>& args, size_t count, std::vector<std::string>& positional,
                 std::string& res) {
    res = "build/res";
    for (size_t i = 0; i < args.size(); ++i) {
        // --res may stand anywhere among the arguments and the last one given wins; words that are
        // not taken as the option or its value keep their order as positional arguments.
        if (args[i] == "--res" && i + 1 < args.size()) res = args[++i];
        else positional.push_back(args[i]);
    }
    return positional.size() == count;
}

// A set named or given by one of its files, loaded; problems go to stderr.
bool loadNamedSet(const std::string& nameOrPath, const std::string& res, SetFiles& set) {
    std::error_code ec;
    std::string path = nameOrPath;
    // An existing path wins over a set's name, so a file or folder in the working folder that is
    // called like a set is what gets loaded.
    if (!std::filesystem::exists(path, ec) && levelfile::findSet(nameOrPath)) path = res + "/xml/" + nameOrPath + ".xml";
    CheckResult r;
    auto sets = findSets({path}, r);
    // Only the first set found is used, so a folder gives its first set in file name order. The
    // false turns off the demand for a full set of levels.
    bool ok = !sets.empty() && loadSet(sets[0], r, CheckOptions{false});
    // Printed even when loading succeeds, since a usable set can still have faults in some of its
    // levels.
    for (auto& p : r.problems) std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.what.c_str());
    if (ok) set = std::move(sets[0]);
    return ok;
}

// Shared end of draw and curve: a line with the path and the size in pixels goes to `out` only
// after the file has been written.
bool savePicture(const eng::Image& image, const std::string& path, FILE* out) {
    if (!eng::savePng(image, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(out, "%s: %d x %d\n", path.c_str(), image.width, image.height);
    return true;
}

}  // namespace

// The limits are filled in from trayRowLimit, which levelProblems also uses, so the help text and
// the check name the same number of rows.
std::string helpText() {
    char limits[512];
    std::snprintf(limits, sizeof limits,
                  "Limits: boards up to 7 rows x 9 columns; trays up to 19 columns and %d rows: with %.0f x %.0f\n"
                  "cell pictures, tray row %d is the last whose cells stay above the play screen's bottom\n"
                  "controls on an 800 x 1067 window. Pieces' tap boxes must not overlap.\n",
                  trayRowLimit(), kCellWidth, kCellHeight, trayRowLimit());
    return std::string(
               "usage: reefwright-levels COMMAND ...\n"
               "  check PATH...                  check level files or folders of them (e.g. build/res/xml);\n"
               "                                 one line per problem, exit status 1 when there is any\n"
               "  solve FILE LEVEL               print a level's solution and its difficulty figures\n"
               "  generate --set NAME --seed N [--out DIR]\n"
               "                                 write the set's two files (deterministic for the seed;\n"
               "                                 --seed default: the seed the shipped files were made with)\n"
               "  stats PATH...                  per set, level by level: pieces, board, effort, difficulty;\n"
               "                                 and per set the rank correlation of level and effort\n"
               "  draw SET LEVEL OUT.png [--res DIR]\n"
               "                                 picture of a level: board, solution and tray in the game's\n"
               "                                 cell pictures (DIR/GameHex.plist; DIR default build/res)\n"
               "  curve SET OUT.png [--res DIR]  chart of the set's effort level by level\n"
               "SET is a set's name (its files in DIR/xml) or the path of one of its files.\n") +
           limits;
}

int runCheck(const std::vector<std::string>& args, FILE* out) {
    if (args.empty()) {
        std::fprintf(stderr, "check: give level files or folders\n");
        return 2;
    }
    CheckResult r = check(args);
    for (const Problem& p : r.problems) {
        // Level 0 stands for the file as a whole, so no level number is printed for it.
        if (p.level)
            std::fprintf(out, "%s: level %d: %s\n", p.file.c_str(), p.level, p.what.c_str());
        else
            std::fprintf(out, "%s: %s\n", p.file.c_str(), p.what.c_str());
    }
    std::fprintf(out, "%d sets, %d files, %d levels checked: %zu problem%s\n", r.sets, r.files, r.levels,
                 r.problems.size(), r.problems.size() == 1 ? "" : "s");
    // Having checked no level at all counts as a failure, so a run that found nothing to look at
    // cannot pass for a good one.
    return r.problems.empty() && r.levels > 0 ? 0 : 1;
}

// Prints the solution of one level with its figures. The status is 0 only for exactly one
// solution, so scripts can use it as a uniqueness test; none or several give 1, like a level that
// is not in the file.
int runSolve(const std::vector<std::string>& args, FILE* out) {
    if (args.size() != 2) {
        std::fprintf(stderr, "solve: give FILE LEVEL\n");
        return 2;
    }
    CheckResult r;
    auto sets = findSets({args[0]}, r);
    // Reading problems are printed only when the set cannot be loaded; if it can, the level is
    // solved without mentioning them.
    if (sets.empty() || !loadSet(sets[0], r, CheckOptions{false})) {
        for (auto& p : r.problems) std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.what.c_str());
        return 1;
    }
    // Text that is not a number becomes 0, which normally ends in the "no level 0" message below.
    int number = std::atoi(args[1].c_str());
    for (const Level& level : sets[0].levels) {
        if (level.number != number) continue;
        Analysis a = analyse(level);
        if (a.solution.count == 0) {
            std::fprintf(out, "no solution\n");
        } else {
            std::fprintf(out, "%s\n", drawSolution(a.puzzle, a.solution, a.colors, a.fixedCells).c_str());
            if (a.solution.count > 1) std::fprintf(out, "(more than one solution)\n");
        }
        std::fprintf(out, "%zu pieces, %d cells; %s\n", a.colors.size(), level.freeCells(),
                     figuresLine(a.solution.figures).c_str());
        return a.solution.count == 1 ? 0 : 1;
    }
    std::fprintf(stderr, "%s: no level %d\n", args[0].c_str(), number);
    return 1;
}

// Prints a table for each set and then a summary of the correlations. It reports without judging:
// faulty files and sets below the goal still give status 0, and only a call without arguments
// gives 2.
int runStats(const std::vector<std::string>& args, FILE* out) {
    if (args.empty()) {
        std::fprintf(stderr, "stats: give level files or folders\n");
        return 2;
    }
    CheckResult r;
    auto sets = findSets(args, r);
    // Sets in the game's order first.
    std::stable_sort(sets.begin(), sets.end(), [](const SetFiles& a, const SetFiles& b) {
        // The rank is the position in kLevelSets; an unknown name gets the number of known sets
        // and so sorts after them. The sort is stable, so unknown sets keep the order in which
        // they were found.
        auto rank = [](const std::string& n) {
            int i = 0;
            for (const levelfile::LevelSet& s : levelfile::kLevelSets) {
                if (n == s.name) return i;
                ++i;
            }
            return i;
        };
        return rank(a.name) < rank(b.name);
    });
    std::vector<std::pair<std::string, double>> summary;
    for (SetFiles& set : sets) {
        if (!loadSet(set, r, CheckOptions{false})) continue;
        std::fprintf(out, "== %s ==\n", set.name.c_str());
        std::fprintf(out, "level pieces board  cells  effort (nodes)  difficulty  figures\n");
        // lo and hi start far outside the expected difficulties so that the first level replaces
        // both.
        double sum = 0, lo = 1e9, hi = -1e9;
        std::vector<double> numbers, efforts, figures;
        for (const Level& level : set.levels) {
            Analysis a = analyse(level);
            const Figures& f = a.solution.figures;
            sum += f.difficulty, lo = std::min(lo, f.difficulty), hi = std::max(hi, f.difficulty);
            // Effort is worked out from the puzzle apart from the solver's difficulty figure; both
            // are collected beside the level number so that their correlations can be compared
            // below.
            Effort e = effortOf(a.puzzle);
            numbers.push_back(level.number), efforts.push_back(e.score), figures.push_back(f.difficulty);

            std::fprintf(out, "%5d %6zu %3dx%-2d %5d %7.1f %6ld %11.1f  %s%s\n", level.number, a.colors.size(),
                         level.boardRows(), level.boardColumns(), level.freeCells(), e.score, e.nodes, f.difficulty,
                         figuresLine(f).c_str(),
                         a.solution.count == 1 ? "" : a.solution.count ? "  MANY SOLUTIONS" : "  NO SOLUTION");
        }
        // A set without paired levels has no range or mean: the division below would be by zero
        // and lo and hi would still hold their starting values.
        if (set.levels.empty()) continue;
        std::fprintf(out, "%s: %zu levels, difficulty %.1f to %.1f, mean %.1f\n", set.name.c_str(), set.levels.size(), lo,
                     hi, sum / static_cast<double>(set.levels.size()));
        double rho = rankCorrelation(numbers, efforts);
        std::fprintf(out, "%s: rank correlation of level and effort %.3f (of level and difficulty %.3f)\n",
                     set.name.c_str(), rho, rankCorrelation(numbers, figures));
        summary.push_back({set.name, rho});
    }
    if (!summary.empty()) std::fprintf(out, "== rank correlation of level and effort ==\n");
    for (auto& [name, rho] : summary)
        std::fprintf(out, "%-11s %.3f%s\n", name.c_str(), rho, rho < kMinEffortCorrelation ? "  BELOW THE GOAL" : "");
    // Problems of grouping and loading are kept until the end so that they do not break up the
    // tables.
    for (auto& p : r.problems) std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.what.c_str());
    return 0;
}

// Makes a whole set or nothing: arguments, set name and number of levels are checked before the
// output folder is touched. The files are then written board first, and the pieces file is tried
// only once the board file is complete.
int runGenerate(const std::vector<std::string>& args, FILE* out) {
    std::string name, dir = ".";
    // A negative seed means that none was given, and the set's shipped seed takes its place
    // further down; 0 is an ordinary seed.
    long long seed = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "--set" && hasValue) name = args[++i];
        else if (args[i] == "--seed" && hasValue) seed = std::atoll(args[++i].c_str());
        else if (args[i] == "--out" && hasValue) dir = args[++i];
        else {
            std::fprintf(stderr, "generate: unexpected argument %s\n", args[i].c_str());
            return 2;
        }
    }
    const levelfile::LevelSet* set = levelfile::findSet(name);
    if (!set) {
        std::fprintf(stderr, "generate: --set must name one of the sixteen sets\n");
        return 2;
    }
    if (seed < 0) seed = shippedSeed(*set);
    std::vector<Level> levels = generateSet(*set, static_cast<uint64_t>(seed));
    if (levels.size() != levelfile::kLevelsPerSet) {
        std::fprintf(stderr, "generate: only %zu levels could be made for %s\n", levels.size(), set->name);
        return 1;
    }
    std::error_code ec;
    // The error code is not examined, because a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(dir, ec);
    // The first four characters of the name are cut off, here and for the pieces, so that the
    // files land directly in dir. This relies on both name functions putting a prefix of exactly
    // that length in front.
    std::string board = dir + "/" + levelfile::boardFileName(set->name).substr(4);
    std::string pieces = dir + "/" + levelfile::piecesFileName(set->name).substr(4);
    if (!writeFile(board, boardFileText(levels)) || !writeFile(pieces, piecesFileText(levels))) {
        std::fprintf(stderr, "generate: cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::fprintf(out, "%s: %zu levels written to %s and %s (seed %lld)\n", set->name, levels.size(), board.c_str(),
                 pieces.c_str(), seed);
    return 0;
}

}  // namespace reeflevels

namespace reeflevels {

// Loads the set, finds the level, then reads the sprite sheet from the same resource folder. The
// sheet comes after the level, so a wrong level number is reported even where no sheet is present.
int runDraw(const std::vector<std::string>& args, FILE* out) {
    std::vector<std::string> pos;
    std::string res;
    if (!pictureArgs(args, 3, pos, res)) {
        std::fprintf(stderr, "draw: give SET LEVEL OUT.png [--res DIR]\n");
        return 2;
    }
    SetFiles set;
    if (!loadNamedSet(pos[0], res, set)) return 1;
    int number = std::atoi(pos[1].c_str());
    auto level = std::find_if(set.levels.begin(), set.levels.end(), [&](const Level& l) { return l.number == number; });
    if (level == set.levels.end()) {
        std::fprintf(stderr, "%s: no level %d\n", set.name.c_str(), number);
        return 1;
    }
    Sheet sheet;
    std::string error;
    if (!loadSheet(res + "/GameHex.plist", sheet, error)) {
        std::fprintf(stderr, "draw: %s\n", error.c_str());
        return 1;
    }
    Analysis a = analyse(*level);
    Effort e = effortOf(a.puzzle);
    char title[160];
    // A title longer than 159 characters is cut off, not written past the buffer.
    std::snprintf(title, sizeof title, "%s %d   %d PIECES  %d CELLS  EFFORT %.1f  NODES %ld", set.name.c_str(), number,
                  e.pieces, e.cells, e.score, e.nodes);
    return savePicture(drawLevel(*level, a, sheet, title), pos[2], out) ? 0 : 1;
}

// Charts effort over the levels of one set, using the same effort score and rank correlation as
// stats.
int runCurve(const std::vector<std::string>& args, FILE* out) {
    std::vector<std::string> pos;
    std::string res;
    if (!pictureArgs(args, 2, pos, res)) {
        std::fprintf(stderr, "curve: give SET OUT.png [--res DIR]\n");
        return 2;
    }
    SetFiles set;
    if (!loadNamedSet(pos[0], res, set)) return 1;
    // loadSet delivers levels in file order, while the chart's points carry no level number, so
    // their order alone says which level they belong to.
    std::sort(set.levels.begin(), set.levels.end(), [](const Level& a, const Level& b) { return a.number < b.number; });
    std::vector<CurvePoint> points;
    std::vector<double> numbers, efforts;
    for (const Level& level : set.levels) {
        Effort e = effortOf(analyse(level).puzzle);
        points.push_back({e.score, e.pieces});
        numbers.push_back(level.number), efforts.push_back(e.score);
    }
    char title[160];
    std::snprintf(title, sizeof title, "%s   EFFORT BY LEVEL   RANK CORRELATION %.3f", set.name.c_str(),
                  rankCorrelation(numbers, efforts));
    return savePicture(drawCurve(title, points), pos[1], out) ? 0 : 1;
}

}  // namespace reeflevels
