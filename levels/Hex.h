// Hex lattice geometry of the level grids.
//
// Level grids are column-based: every even column (from 0) sits half a cell lower than its odd
// neighbours. A cell (row, col) of such a grid maps to axial coordinates q = col,
// r = row - ceil(col / 2); translations on the hex lattice are then plain vector additions,
// which is what a piece dragged over the board does (also by an odd number of columns).
#pragma once

#include <cstdint>
#include <vector>

namespace reeflevels {

struct Axial {
    int q = 0, r = 0;
    constexpr bool operator==(const Axial&) const = default;
    constexpr auto operator<=>(const Axial&) const = default;
    constexpr Axial operator+(Axial o) const { return {q + o.q, r + o.r}; }
    constexpr Axial operator-(Axial o) const { return {q - o.q, r - o.r}; }
};

struct Offset {
    int row = 0, col = 0;
    constexpr bool operator==(const Offset&) const = default;
};

// Ceiling of col / 2 for any sign.
constexpr int halfUp(int col) { return col >= 0 ? (col + 1) / 2 : -((-col) / 2); }
constexpr Axial toAxial(Offset o) { return {o.col, o.row - halfUp(o.col)}; }
constexpr Offset toOffset(Axial a) { return {a.r + halfUp(a.q), a.q}; }

inline constexpr Axial kNeighbours[6] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, 1}};

// A set of cells up to translation: sorted, moved so that the smallest cell is (0, 0).
using Shape = std::vector<Axial>;
Shape normalised(std::vector<Axial> cells);
bool connected(const std::vector<Axial>& cells);

// Every fixed polyhex (shapes up to translation only) of the given size, normalised, sorted.
std::vector<Shape> enumerateShapes(int size);

}  // namespace reeflevels
