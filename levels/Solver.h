// Exact cover of a board by pieces moved by translation on the hex lattice.
//
// Board cells are bits row * 9 + col of a 64-bit mask (7 × 9 = 63 cells). A placement of a piece
// is a translation that puts every cell of the piece on a free board cell; this is exactly what
// a drop in the game accepts (each cell of a dropped piece lands on a free cell of its own, the
// piece's shape kept).
// The search picks the cell or piece with the fewest remaining placements first, stops at the
// solution limit, and measures how hard the level is. Solutions that differ only by swapping
// pieces of the same shape count once: on the board they look the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/Hex.h"

namespace reeflevels {

inline constexpr int kGridRows = 7;
inline constexpr int kGridCols = 9;
constexpr int bitOf(Offset o) { return o.row * kGridCols + o.col; }
constexpr uint64_t maskOf(Offset o) { return uint64_t{1} << bitOf(o); }

struct Puzzle {
    uint64_t cells = 0;                              // free board cells
    std::vector<Shape> shapes;                       // one per piece, tray order
    std::vector<std::vector<uint64_t>> placements;   // per piece, every fitting translation
};

// Placements of each shape on the board; shapes are given in axial form.
Puzzle makePuzzle(uint64_t cells, std::vector<Shape> shapes);
std::vector<uint64_t> placementsOf(uint64_t cells, const Shape& shape);

struct Figures {
    long nodes = 0;                 // search nodes to count up to the limit
    std::vector<int> candidates;    // placements of each piece on the empty board
    int forced = 0;                 // placements forced one after another from the start
    int branchings = 0;             // nodes with a real choice (two or more ways on)
    double difficulty = 0;          // one number for ordering levels (see Solver.cpp)
};

struct Solution {
    int count = 0;                  // solutions found, at most the limit
    std::vector<uint64_t> first;    // the first solution's mask per piece (when count > 0)
    Figures figures;
};

Solution solve(const Puzzle& puzzle, int limit = 2);

// The first solution drawn as a board of letters (colour letters per piece, "." elsewhere).
std::string drawSolution(const Puzzle& puzzle, const Solution& s, const std::vector<int>& colors,
                         uint64_t fixedCells);

}  // namespace reeflevels
