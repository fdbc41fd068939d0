// One level as the tool works with it: the board grid and the pieces grid as letter values,
// read through the game's own bounded readers and written back in the level file format.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "levels/Hex.h"
#include "levels/LevelGrid.h"

namespace tinyxml2 {
class XMLElement;
class XMLPrinter;
}

namespace reeflevels {

struct Level {
    int number = 0;
    levelfile::BoardGrid board;     // values 0..13
    levelfile::PiecesGrid pieces;   // values 0..12
    int boardColorAttr = 0;         // "color" as written in the files
    int piecesColorAttr = 0;

    // Piece colours in tray order (first appearance in the pieces grid).
    std::vector<int> pieceColors() const;
    // Board colours 1..13 in order of first appearance.
    std::vector<int> boardColors() const;
    std::vector<Offset> pieceCells(int color) const;
    std::vector<Offset> boardCells(int color) const;
    int freeCells() const;   // board cells other than fixed ones
    int pieceCellCount() const;
    int boardRows() const { return board.rows; }
    int boardColumns() const { return board.columns(); }
};

// Reads a level from its two elements; the readers' faults are appended to faults.
Level readLevel(const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                std::vector<std::string>* faults);

// The two files of a set, levels in the given order.
std::string boardFileText(const std::vector<Level>& levels);
std::string piecesFileText(const std::vector<Level>& levels);

// Letter rows of a grid, trailing "a" trimmed, empty rows as "a".
template <int R, int C>
std::vector<std::string> letterRows(const levelfile::Grid<R, C>& grid) {
    std::vector<std::string> rows;
    for (int i = 0; i < grid.rows; ++i) {
        std::string s;
        for (int j = 0; j < grid.width(i); ++j) s += levelfile::letterOf(grid.at(i, j));
        while (s.size() > 1 && s.back() == 'a') s.pop_back();
        if (s.empty()) s = "a";
        rows.push_back(s);
    }
    while (!rows.empty() && rows.back() == "a") rows.pop_back();
    return rows;
}

}  // namespace reeflevels
