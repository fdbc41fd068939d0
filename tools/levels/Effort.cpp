/*
 * Scores a puzzle by the size of its search and compares two orderings of values. effortOf runs a
 * fresh CellSearch over the placement masks, then feeds the node count, with the piece and cell
 * counts, to effortScore. rankCorrelation stands apart from this: it turns both inputs into ranks
 * and correlates those.
 */
#include "tools/levels/Effort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace reeflevels {
namespace {

struct Placement {
    uint64_t mask;
    int piece;
};

class CellSearch {
 public:
    explicit CellSearch(const Puzzle& p) : m_cells(p.cells) {
        for (size_t i = 0; i < p.placements.size(); ++i)
            for (uint64_t m : p.placements[i]) m_all.push_back({m, static_cast<int>(i)});
        m_pieces = static_cast<int>(p.placements.size());
    }

    long run() {
        // `used` holds one bit per piece, so more than 64 would overflow the shift in node. Such a
        // puzzle reports 0 nodes, which effortScore raises to 1.
        if (m_pieces > 0 && m_pieces <= 64) node(m_all, 0, 0);
        return m_nodes;
    }

 private:
    // `live` holds just the placements that still fit: their piece is unused and they overlap
    // nothing in `filled`. Dead ends count as nodes too.
    void node(const std::vector<Placement>& live, uint64_t filled, uint64_t used) {
        ++m_nodes;
        if (filled == m_cells) {
            // A full board with a piece left over is no solution.
            if (std::popcount(used) == m_pieces) ++m_found;
            return;
        }
        uint64_t open = m_cells & ~filled;
        uint64_t best = 0;
        int fewest = 1 << 30;
        for (uint64_t x = open; x; x &= x - 1) {
            uint64_t cell = x & -x;
            int n = 0;
            for (const Placement& c : live) n += (c.mask & cell) != 0;
            if (n < fewest) fewest = n, best = cell;
            if (n == 0) return;
        }
        std::vector<Placement> next;
        // Exactly one placement covers `best` in any solution, so trying each of its placements
        // misses none and repeats none.
        for (const Placement& c : live) {
            if (!(c.mask & best)) continue;
            next.clear();
            for (const Placement& o : live)
                if (o.piece != c.piece && !(o.mask & c.mask)) next.push_back(o);
            node(next, filled | c.mask, used | uint64_t{1} << c.piece);
            // Two solutions settle uniqueness; this unwinds the whole recursion.
            if (m_found >= 2) return;
        }
    }

    uint64_t m_cells;
    int m_pieces = 0;
    std::vector<Placement> m_all;
    long m_nodes = 0;
    int m_found = 0;
};

// Ranks start at 1. For {5, 2, 5} the 2 gets 1, and the tied fives at sorted positions 1 and 2
// both get (1 + 2) / 2 + 1 = 2.5.
std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (size_t k = i; k <= j; ++k) r[order[k]] = (static_cast<double>(i + j) / 2) + 1;
        i = j + 1;
    }
    return r;
}

}  // namespace

// 8 pieces, 30 cells and 64 nodes give 6 + 2 + 0.5 = 8.5.
double effortScore(int pieces, int cells, long nodes) {
    return std::log2(static_cast<double>(std::max(1L, nodes))) + pieces / 4.0 + cells / 60.0;
}

Effort effortOf(const Puzzle& puzzle) {
    Effort e;
    e.pieces = static_cast<int>(puzzle.shapes.size());
    e.cells = std::popcount(puzzle.cells);
    e.nodes = CellSearch(puzzle).run();
    e.score = effortScore(e.pieces, e.cells, e.nodes);
    return e;
}

double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size() || a.size() < 2) return 0;
    std::vector<double> ra = ranks(a), rb = ranks(b);
    // Sharing ranks among ties keeps their sum, so the mean is (n + 1) / 2 for both sides.
    double n = static_cast<double>(a.size()), mean = (n + 1) / 2;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - mean) * (rb[i] - mean);
        saa += (ra[i] - mean) * (ra[i] - mean);
        sbb += (rb[i] - mean) * (rb[i] - mean);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

}  // namespace reeflevels
