/*
 * Turns a pair of level elements into a Level, answers questions about its colours and cells, and
 * writes lists of levels back as the two files of a set. Reading goes through the levelfile
 * readers, which append to the caller's fault list. Writing derives the colour counts and rows
 * from the grids, so the "color" values kept from reading do not reach the output. The two files
 * nest differently: boards sit inside groups, pieces directly under the root.
 */
#include "levels/Level.h"

#include <tinyxml2.h>

#include <algorithm>

namespace reeflevels {
namespace {

// Scans row by row, left to right, skipping 0. Rows 3 3 1 and 0 2 give 3, 1, 2; the result's size
// also serves as the "color" attribute.
template <int R, int C>
std::vector<int> colorsInOrder(const levelfile::Grid<R, C>& grid) {
    std::vector<int> colors;
    for (int i = 0; i < grid.rows; ++i)
        for (int j = 0; j < grid.width(i); ++j) {
            int v = grid.at(i, j);
            if (v && std::find(colors.begin(), colors.end(), v) == colors.end()) colors.push_back(v);
        }
    return colors;
}

template <int R, int C>
std::vector<Offset> cellsOf(const levelfile::Grid<R, C>& grid, int color) {
    std::vector<Offset> cells;
    for (int i = 0; i < grid.rows; ++i)
        for (int j = 0; j < grid.width(i); ++j)
            if (grid.at(i, j) == color) cells.push_back({i, j});
    return cells;
}

template <int R, int C>
void writeElement(tinyxml2::XMLPrinter& out, const levelfile::Grid<R, C>& grid, int number, int colors) {
    out.OpenElement("level");
    out.PushAttribute("level", number);
    out.PushAttribute("color", colors);
    // letterRows cuts trailing empty cells and trailing empty rows, so the written element may be
    // smaller than the grid in memory.
    for (const std::string& row : letterRows(grid)) {
        out.OpenElement("row");
        out.PushText(row.c_str());
        out.CloseElement();
    }
    out.CloseElement();
}

}  // namespace

std::vector<int> Level::pieceColors() const { return colorsInOrder(pieces); }
std::vector<int> Level::boardColors() const { return colorsInOrder(board); }
std::vector<Offset> Level::pieceCells(int color) const { return cellsOf(pieces, color); }
std::vector<Offset> Level::boardCells(int color) const { return cellsOf(board, color); }

// Counting stops at kPieceColors, so empty cells (0) and the fixed colour above that range are
// left out.
int Level::freeCells() const {
    int n = 0;
    for (int c = 1; c <= levelfile::kPieceColors; ++c) n += board.count(c);
    return n;
}

int Level::pieceCellCount() const {
    int n = 0;
    for (int c = 1; c <= levelfile::kPieceColors; ++c) n += pieces.count(c);
    return n;
}

Level readLevel(const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                std::vector<std::string>* faults) {
    Level level;
    // The board's number wins when both elements are present; the pieces element supplies it only
    // when there is no board.
    level.number = levelfile::levelNumber(board ? board : pieces);
    levelfile::readBoard(board, level.board, faults);
    levelfile::readPieces(pieces, level.pieces, faults);
    level.boardColorAttr = levelfile::colorCount(board);
    level.piecesColorAttr = levelfile::colorCount(pieces);
    return level;
}

std::string boardFileText(const std::vector<Level>& levels) {
    // Boards are grandchildren of the root: twenty levels to a group.
    tinyxml2::XMLPrinter out;
    // No byte order mark, but an XML declaration.
    out.PushHeader(false, true);
    out.OpenElement("levels");
    for (size_t i = 0; i < levels.size(); ++i) {
        // A new group starts at indexes 0, 20, 40 and so on, closing the one before it except at
        // 0. With 45 levels the groups hold 20, 20 and 5. Grouping follows the position in the
        // list, not the level number.
        if (i % 20 == 0) {
            if (i) out.CloseElement();
            out.OpenElement("group");
        }
        writeElement(out, levels[i].board, levels[i].number, static_cast<int>(levels[i].boardColors().size()));
    }
    // The last group is still open after the loop. An empty list opened none, and closing here
    // would then close the root too early.
    if (!levels.empty()) out.CloseElement();
    out.CloseElement();
    return out.CStr();
}

std::string piecesFileText(const std::vector<Level>& levels) {
    tinyxml2::XMLPrinter out;
    out.PushHeader(false, true);
    out.OpenElement("levels");
    // No groups here: findPieces looks only at direct children of the root.
    for (const Level& l : levels)
        writeElement(out, l.pieces, l.number, static_cast<int>(l.pieceColors().size()));
    out.CloseElement();
    return out.CStr();
}

}  // namespace reeflevels
