/*
 * Brings sets of hex cells into one comparable form, tests whether they hang together, and grows
 * all shapes of a given size. Enumeration relies on normalised(): two shapes that differ only by a
 * shift become equal vectors, so a std::set drops the repeats.
 */
#include "levels/Hex.h"

#include <algorithm>
#include <set>

namespace reeflevels {

Shape normalised(std::vector<Axial> cells) {
    std::sort(cells.begin(), cells.end());
    // unique() removes only adjacent repeats, so the sort must come first.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    if (cells.empty()) return cells;
    // A copy, since the loop turns the first cell into (0, 0). Shifting keeps the sort order: (2,
    // 1), (1, 3) becomes (0, 0), (1, -2).
    Axial base = cells.front();
    for (auto& c : cells) c = c - base;
    return cells;
}

bool connected(const std::vector<Axial>& cells) {
    if (cells.empty()) return true;
    std::vector<bool> seen(cells.size());
    std::vector<size_t> stack{0};
    seen[0] = true;
    size_t reached = 1;
    while (!stack.empty()) {
        Axial c = cells[stack.back()];
        stack.pop_back();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (seen[i]) continue;
            Axial d = cells[i] - c;
            for (auto n : kNeighbours)
                if (d == n) {
                    seen[i] = true;
                    ++reached;
                    stack.push_back(i);
                    break;
                }
        }
    }
    // Repeated cells count separately, and a cell is no neighbour of itself: the same cell given
    // twice, alone, is not connected.
    return reached == cells.size();
}

std::vector<Shape> enumerateShapes(int size) {
    if (size < 1) return {};
    std::set<Shape> current{Shape{{0, 0}}};
    // Every connected shape has a cell that can go without splitting it, so adding one neighbour
    // to each smaller shape misses none. From one cell, six additions collapse to 3 shapes; the
    // next round gives 11.
    for (int n = 1; n < size; ++n) {
        std::set<Shape> next;
        for (const Shape& s : current)
            for (Axial c : s)
                for (Axial d : kNeighbours) {
                    Axial add = c + d;
                    if (std::find(s.begin(), s.end(), add) != s.end()) continue;
                    Shape grown = s;
                    grown.push_back(add);
                    next.insert(normalised(std::move(grown)));
                }
        current = std::move(next);
    }
    return {current.begin(), current.end()};
}

}  // namespace reeflevels
