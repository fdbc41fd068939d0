// Bounded grids read from a board or pieces element: the one checked way from level letters to
// cells. Whatever the file holds, a grid never has more rows, columns or cells of a colour than
// the board layer's tables, and never a colour the tables cannot index.
//
// What is clamped, and logged once per read as "level file <file> level <n>: <what>":
//   board  - rows after the 7th, letters after the 9th, letters other than "a".."n";
//   pieces - rows after the 32nd, letters after the 19th, "n" and other non-piece letters,
//            cells of a colour after its 50th;
//   both   - a row element without text (an empty row).
// A fault list can be passed instead of logging (the level tool does).
//
// Typical use in the board layer:
//     levelfile::BoardGrid board;
//     levelfile::readBoard(m_boardElement, board);
//     for (int i = 0; i < board.rows; ++i)
//         for (int j = 0; j < board.width(i); ++j)
//             if (int c = board.at(i, j)) ... BoardCell::create(c, j, i) ...
//     m_boardColorCount = levelfile::colorList(m_boardElement, m_mapColors, levelfile::kFixedColor);
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelFormat.h"

namespace levelfile {

template <int Rows, int Cols>
struct Grid {
    static constexpr int kRows = Rows;
    static constexpr int kCols = Cols;

    int rows = 0;                              // row elements read (after clamping)
    std::array<int, Rows> lengths{};           // letters read in each row (after clamping)
    std::array<std::array<uint8_t, Cols>, Rows> cells{};  // letter values, 0 = no cell

    // 0 outside the grid, so callers may probe neighbours freely.
    int at(int row, int col) const {
        if (row < 0 || row >= rows || col < 0 || col >= lengths[static_cast<size_t>(row)]) return 0;
        return cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    int width(int row) const { return row >= 0 && row < rows ? lengths[static_cast<size_t>(row)] : 0; }
    int columns() const {  // widest row
        int w = 0;
        for (int i = 0; i < rows; ++i) w = std::max(w, lengths[static_cast<size_t>(i)]);
        return w;
    }
    int count(int color) const {
        int n = 0;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < lengths[static_cast<size_t>(i)]; ++j) n += at(i, j) == color;
        return n;
    }
};

using BoardGrid = Grid<kBoardRows, kBoardCols>;
using PiecesGrid = Grid<kPieceRows, kPieceCols>;

// Both return true when the element lies inside the data model (nothing was clamped).
// A null element gives an empty grid and false.
bool readBoard(const tinyxml2::XMLElement* board, BoardGrid& out, std::vector<std::string>* faults = nullptr);
bool readPieces(const tinyxml2::XMLElement* pieces, PiecesGrid& out, std::vector<std::string>* faults = nullptr);

// "<file> level <n>" for messages; the file is known for documents held by LevelFiles.
std::string whereIs(const tinyxml2::XMLElement* element);

}  // namespace levelfile
