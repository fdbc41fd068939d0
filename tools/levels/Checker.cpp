/*
 * Finds pairs of level files, reads them into levels and gathers what is wrong as a list of
 * problems instead of stopping at the first. check drives it: findSets groups the paths into sets,
 * loadSet parses both files and pairs their elements by level number, analyse turns a level into a
 * puzzle and solves it, and levelProblems judges level and solution together. The shared
 * CheckResult travels through the steps up to loadSet and collects counts and problems; a problem
 * with level 0 concerns a file as a whole. Set files that cannot be parsed end the work on that
 * set only.
 */
#include "tools/levels/Checker.h"

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/base/Files.h"
#include "levels/LevelSets.h"
#include "levels/Tray.h"

namespace fs = std::filesystem;

namespace reeflevels {
namespace {

std::vector<Axial> axialOf(const std::vector<Offset>& cells) {
    std::vector<Axial> a;
    for (Offset o : cells) a.push_back(toAxial(o));
    return a;
}

// Two groups of cells that differ only by a shift give equal shapes, which is how the board's
// drawing is compared with the tray's piece.
Shape shapeOf(const std::vector<Offset>& cells) { return normalised(axialOf(cells)); }

// The fixed cells that piece c would cover where its board cells stand: a translate of the piece
// that covers every board cell of colour c and otherwise only fixed cells. None when there is no such one.
std::vector<Offset> fixedUnderPiece(const Level& level, int c) {
    std::vector<Axial> drawn = axialOf(level.boardCells(c)), piece = axialOf(level.pieceCells(c));
    // With no cells on the board there is nothing to align, and with at least as many as the piece
    // has, no cell is left for a fixed one to hide.
    if (drawn.empty() || drawn.size() >= piece.size()) return {};
    std::vector<Axial> fixed = axialOf(level.boardCells(levelfile::kFixedColor));
    auto has = [](const std::vector<Axial>& v, Axial a) { return std::find(v.begin(), v.end(), a) != v.end(); };
    // A fitting translate must put one of the piece's cells on the first drawn cell, so trying
    // each piece cell as that one covers the possible shifts.
    for (Axial anchor : piece) {
        Axial shift = drawn.front() - anchor;
        std::vector<Offset> under;
        size_t covered = 0;
        for (Axial p : piece) {
            Axial at = p + shift;
            if (has(drawn, at)) ++covered;
            else if (has(fixed, at)) under.push_back(toOffset(at));
            else break;
        }
        // A cell that is neither drawn nor fixed breaks the loop early and leaves the sum short.
        // For a piece of 4 cells with 3 drawn, a match needs covered = 3 and one fixed cell under
        // it.
        if (covered == drawn.size() && covered + under.size() == piece.size()) return under;
    }
    return {};
}

std::string colorName(int c) { return std::string("'") + levelfile::letterOf(c) + "'"; }

// The elements of one file grouped by level number. The pointers belong to the parsed document,
// which must outlive this; a number with several elements is a duplicate that checkNumbering
// reports.
struct Elements {
    std::map<int, std::vector<const tinyxml2::XMLElement*>> byLevel;
    std::vector<int> order;  // level numbers in file order, first occurrence
};

// An element without "level" belongs to no level: say so by its place in the file, and pair it with nothing.
void collect(const tinyxml2::XMLElement* e, Elements& out, const std::string& path, const std::string& where,
             CheckResult& result) {
    if (!e->FindAttribute("level")) {
        result.problems.push_back({path, 0, where + " has no \"level\""});
        return;
    }
    int n = levelfile::levelNumber(e);
    if (!out.byLevel.count(n)) out.order.push_back(n);
    out.byLevel[n].push_back(e);
}

// Counts the file before reading it, so unreadable files are part of the total too. True means
// that the document has a root element, which loadSet then uses without a test.
bool parse(tinyxml2::XMLDocument& doc, const std::string& path, CheckResult& result) {
    ++result.files;
    std::string why;
    auto text = eng::readFileBounded(path, eng::readlimit::kDocument, &why);
    if (!text) {
        result.problems.push_back({path, 0, "cannot be read: " + why});
        return false;
    }
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        result.problems.push_back({path, 0, std::string("cannot be read as XML: ") + doc.ErrorStr()});
        return false;
    }
    if (!doc.RootElement()) {
        result.problems.push_back({path, 0, "no root element"});
        return false;
    }
    return true;
}

// Repeated numbers are reported in either mode; the range and the gaps matter only when the files
// must hold full sets. With fullSets, a level numbered one above the limit is out of range and
// does not fill any gap.
void checkNumbering(const Elements& els, const std::string& path, const CheckOptions& options,
                    CheckResult& result) {
    for (auto& [n, list] : els.byLevel) {
        if (list.size() > 1)
            result.problems.push_back({path, n, "level appears " + std::to_string(list.size()) + " times"});
        if (options.fullSets && (n < 1 || n > levelfile::kLevelsPerSet))
            result.problems.push_back({path, n, "level number outside 1.." + std::to_string(levelfile::kLevelsPerSet)});
    }
    if (options.fullSets)
        for (int n = 1; n <= levelfile::kLevelsPerSet; ++n)
            if (!els.byLevel.count(n)) result.problems.push_back({path, n, "level missing"});
}

// Compares the count the element states with the colours found in it. The caller passes the
// highest colour to consider: kFixedColor for a board, kPieceColors for the pieces.
void checkColorAttr(const tinyxml2::XMLElement* e, int maxColor, const std::string& path, int n,
                    CheckResult& result) {
    int stated = levelfile::colorCount(e), distinct = levelfile::distinctColors(e, maxColor);
    if (stated != distinct)
        result.problems.push_back(
            {path, n, "\"color\" is " + std::to_string(stated) + " but there are " + std::to_string(distinct) + " colours"});
}

}  // namespace

// Fixed cells are kept out of the cells to be covered and returned as a mask of their own, so the
// solver never has to fill them. `limit` is handed to the solver; the default of 2 is enough to
// tell one solution from several.
Analysis analyse(const Level& level, int limit) {
    Analysis a;
    uint64_t cells = 0;
    for (int i = 0; i < level.board.rows; ++i)
        for (int j = 0; j < level.board.width(i); ++j) {
            int v = level.board.at(i, j);
            if (v == levelfile::kFixedColor) a.fixedCells |= maskOf({i, j});
            else if (v) cells |= maskOf({i, j});
        }
    std::vector<Shape> shapes;
    // colors and shapes are filled in step: levelProblems names shapes[i] by colors[i], so
    // skipping or reordering one without the other would blame the wrong pieces.
    for (int c : level.pieceColors()) {
        a.colors.push_back(c);
        shapes.push_back(shapeOf(level.pieceCells(c)));
    }
    a.puzzle = makePuzzle(cells, std::move(shapes));
    a.solution = solve(a.puzzle, limit);
    return a;
}

// Goes from cheap comparisons of board and tray to the solver's result and then the tray's layout.
// The analysis must come from the same level, since its shapes and colours are named here as that
// level's pieces.
std::vector<std::string> levelProblems(const Level& level, const levelfile::LevelSet* set, const Analysis& analysis) {
    std::vector<std::string> out;
    std::vector<int> pieces = level.pieceColors();
    std::vector<int> board = level.boardColors();
    // Fixed cells have no piece in the tray, so their colour must go before the comparison, or it
    // would be reported as a colour without a piece.
    board.erase(std::remove(board.begin(), board.end(), levelfile::kFixedColor), board.end());
    if (pieces.empty()) out.push_back("no pieces");
    if (board.empty()) out.push_back("no free board cells");

    for (int c : board)
        if (std::find(pieces.begin(), pieces.end(), c) == pieces.end())
            out.push_back("colour " + colorName(c) + " is on the board but has no piece");
    int underPieces = 0;  // fixed cells drawn where a piece's cells belong
    for (int c : pieces) {
        if (!connected(axialOf(level.pieceCells(c)))) out.push_back("piece " + colorName(c) + " is not connected");
        if (std::find(board.begin(), board.end(), c) == board.end()) {
            out.push_back("piece " + colorName(c) + " has no cells on the board");
            continue;
        }
        // Equal shapes mean the board shows the piece as it lies in the tray, only shifted.
        // Otherwise the cause is narrowed down: either fixed cells were drawn over some of the
        // piece's cells and each is named, or the drawing does not fit at all.
        if (shapeOf(level.boardCells(c)) == shapeOf(level.pieceCells(c))) continue;
        std::vector<Offset> under = fixedUnderPiece(level, c);
        for (Offset o : under)
            out.push_back("the fixed cell in row " + std::to_string(o.row + 1) + ", column " + std::to_string(o.col + 1) +
                          " lies under piece " + colorName(c));
        if (under.empty()) out.push_back("colour " + colorName(c) + ": the board's cells are not a translate of the piece");
        underPieces += static_cast<int>(under.size());
    }
    // Fixed cells already reported as lying under a piece are added back, so one mistake does not
    // also show up as a wrong total: 29 free cells and 1 such fixed cell match 30 piece cells.
    if (level.freeCells() + underPieces != level.pieceCellCount())
        out.push_back("the board has " + std::to_string(level.freeCells()) + " free cells, the pieces " +
                      std::to_string(level.pieceCellCount()));

    int n = static_cast<int>(pieces.size());
    if (set && (n < set->minPieces || n > set->maxPieces))
        out.push_back(std::to_string(n) + " pieces, the set takes " + std::to_string(set->minPieces) + " to " +
                      std::to_string(set->maxPieces));

    const auto& shapes = analysis.puzzle.shapes;
    // j starts after i, so a pair is reported once and no shape is compared with itself.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (shapes[i] == shapes[j])
                out.push_back("pieces " + colorName(analysis.colors[i]) + " and " + colorName(analysis.colors[j]) +
                              " have the same shape");

    if (analysis.solution.count == 0) out.push_back("no solution");
    else if (analysis.solution.count > 1) out.push_back("more than one solution");

    // Ends up as the number of the last row that holds a cell, not the count of filled rows: cells
    // in rows 0 and 4 alone give 5, since empty rows still push the lower ones down.
    int trayRows = 0;
    for (int i = 0; i < level.pieces.rows; ++i)
        for (int j = 0; j < level.pieces.width(i); ++j)
            if (level.pieces.at(i, j)) trayRows = i + 1;
    if (trayRows > trayRowLimit())
        out.push_back("the tray has " + std::to_string(trayRows) + " rows, at most " + std::to_string(trayRowLimit()) +
                      " fit above the controls");
    auto rects = trayRects(level);
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (overlap(rects[i], rects[j]))
                out.push_back("the tray boxes of pieces " + colorName(rects[i].color) + " and " +
                              colorName(rects[j].color) + " overlap");
    return out;
}

// Returns false only when one of the files cannot be parsed; other problems are added to result
// and the levels that could be paired are still delivered. The documents live only during this
// call, so what is needed later is read into Level values.
bool loadSet(SetFiles& set, CheckResult& result, const CheckOptions& options) {
    tinyxml2::XMLDocument boardDoc, piecesDoc;
    bool ok = parse(boardDoc, set.boardPath, result);
    // parse stands before `&& ok` so that the second file is read, counted and reported even when
    // the first one failed.
    ok = parse(piecesDoc, set.piecesPath, result) && ok;
    if (!ok) return false;
    Elements boards, pieces;
    int group = 0;
    for (auto* g = boardDoc.RootElement()->FirstChildElement(); g; g = g->NextSiblingElement()) {
        // Numbering restarts in each group, so an element without a level is named by its place
        // within its group, such as "board element 3 of group 2".
        int k = 0;
        ++group;
        for (auto* e = g->FirstChildElement(); e; e = e->NextSiblingElement())
            collect(e, boards, set.boardPath,
                    "board element " + std::to_string(++k) + " of group " + std::to_string(group), result);
    }
    int k = 0;
    for (auto* e = piecesDoc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        collect(e, pieces, set.piecesPath, "pieces element " + std::to_string(++k), result);
    checkNumbering(boards, set.boardPath, options, result);
    checkNumbering(pieces, set.piecesPath, options, result);

    for (int n : boards.order) {
        // Of several elements with one number the first is used; checkNumbering has already
        // reported the repetition.
        const tinyxml2::XMLElement* b = boards.byLevel[n].front();
        auto it = pieces.byLevel.find(n);
        checkColorAttr(b, levelfile::kFixedColor, set.boardPath, n, result);
        if (it == pieces.byLevel.end()) {
            result.problems.push_back({set.boardPath, n, "no pieces element with this level"});
            continue;
        }
        const tinyxml2::XMLElement* p = it->second.front();
        checkColorAttr(p, levelfile::kPieceColors, set.piecesPath, n, result);
        std::vector<std::string> boardFaults, piecesFaults;
        Level level;
        level.number = n;
        levelfile::readBoard(b, level.board, &boardFaults);
        levelfile::readPieces(p, level.pieces, &piecesFaults);
        level.boardColorAttr = levelfile::colorCount(b);
        level.piecesColorAttr = levelfile::colorCount(p);
        // Faults found by the readers do not drop the level: it is still added, so levelProblems
        // examines whatever could be read.
        for (auto& f : boardFaults) result.problems.push_back({set.boardPath, n, f});
        for (auto& f : piecesFaults) result.problems.push_back({set.piecesPath, n, f});
        set.levels.push_back(level);
    }
    for (int n : pieces.order)
        if (!boards.byLevel.count(n)) result.problems.push_back({set.piecesPath, n, "no board element with this level"});
    return true;
}

std::vector<SetFiles> findSets(const std::vector<std::string>& paths, CheckResult& result) {
    std::vector<fs::path> files;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> inDir;
            for (auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().extension() == ".xml") inDir.push_back(e.path());
            // Directory iteration has no defined order; sorting keeps the order of sets and
            // problems the same from run to run.
            std::sort(inDir.begin(), inDir.end());
            if (inDir.empty()) result.problems.push_back({p, 0, "no level files in this folder"});
            files.insert(files.end(), inDir.begin(), inDir.end());
        } else if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        } else {
            result.problems.push_back({p, 0, "no such file or folder"});
        }
    }
    std::vector<SetFiles> sets;
    std::set<std::string> seen;
    // A trailing 2 alone does not make a pieces file, as a set's own name may end in 2; the file
    // without that 2 must exist beside it. "A2.xml" belongs to "A.xml" if that is there and
    // otherwise counts as a board file whose pieces are in "A22.xml".
    auto isPiecesFile = [](const fs::path& f) {
        std::string stem = f.stem().string();
        if (stem.size() < 2 || stem.back() != '2') return false;
        std::error_code ec;
        return fs::exists(f.parent_path() / (stem.substr(0, stem.size() - 1) + ".xml"), ec);
    };
    for (const fs::path& f : files) {
        fs::path board = f;
        std::string stem = f.stem().string();
        if (isPiecesFile(f)) {
            stem.pop_back();
            board = f.parent_path() / (stem + ".xml");
        }
        std::string key = fs::weakly_canonical(board).string();
        // The board's canonical path identifies the set, so naming both of its files, or a folder
        // and a file in it, yields it once. The key is stored before the pieces file is looked
        // for, so an incomplete set is also reported only once.
        if (!seen.insert(key).second) continue;
        fs::path pieces = board.parent_path() / (stem + "2.xml");
        std::error_code ec;
        if (!fs::exists(pieces, ec)) {
            // A stem still ending in 2 here means that no board file was found for it, so the file
            // is most likely a pieces file on its own: "Reef2.xml" alone looks for "Reef22.xml"
            // and ends up in this branch.
            if (stem.size() > 1 && stem.back() == '2')
                result.problems.push_back({f.string(), 0, "pieces file without its board file"});
            else
                result.problems.push_back({f.string(), 0, "board file without its pieces file " + pieces.filename().string()});
            continue;
        }
        sets.push_back({stem, board.string(), pieces.string(), {}});
    }
    return sets;
}

CheckResult check(const std::vector<std::string>& paths, const CheckOptions& options) {
    CheckResult result;
    for (SetFiles& set : findSets(paths, result)) {
        ++result.sets;
        if (!loadSet(set, result, options)) continue;
        const levelfile::LevelSet* info = levelfile::findSet(set.name);
        // Without an entry in the list of sets, info stays null and levelProblems leaves out the
        // piece range; the remaining checks still run.
        if (!info && options.fullSets) result.problems.push_back({set.boardPath, 0, "not one of the sixteen sets"});
        for (const Level& level : set.levels) {
            ++result.levels;
            Analysis a = analyse(level);
            // Problems of the tray are filed under the board file too, because a level's two
            // halves are judged together here.
            for (auto& what : levelProblems(level, info, a)) result.problems.push_back({set.boardPath, level.number, what});
        }
    }
    return result;
}

}  // namespace reeflevels
