/*
 * Finds the ways to cover the free board cells exactly with all pieces, and rates the level from
 * the effort this takes. makePuzzle lists every placement of each piece as a bit mask; solve hands
 * those to a depth-first search that places one piece per level and passes down only the
 * candidates still possible. The search stops at the solution limit, so its node and branching
 * figures depend on that limit. A separate pass over the same placements counts the forced opening
 * moves, and drawSolution prints the first cover found.
 */
#include "levels/Solver.h"

#include <bit>
#include <cmath>

namespace reeflevels {
namespace {

struct Candidate {
    uint64_t mask;
    int piece;
};

// Counts, per cell, how many candidates cover it, saturating at 4 (bit-parallel).
struct CoverCounts {
    uint64_t atLeast[4] = {0, 0, 0, 0};
    void add(uint64_t m) {
        // Runs from the highest count down, so each step sees the counts from before this mask. In
        // the opposite order one mask would raise a cell straight to 4.
        atLeast[3] |= atLeast[2] & m;
        atLeast[2] |= atLeast[1] & m;
        atLeast[1] |= atLeast[0] & m;
        atLeast[0] |= m;
    }
};

class Search {
 public:
    Search(const Puzzle& p, int limit) : m_puzzle(p), m_limit(limit), m_pieces(static_cast<int>(p.shapes.size())) {
        // Sized once, since node holds references to two of these lists across its recursion;
        // growing the outer vector there would invalidate them.
        m_levels.resize(static_cast<size_t>(m_pieces) + 2);
        m_chosen.resize(static_cast<size_t>(m_pieces));
        m_placed.resize(static_cast<size_t>(m_pieces));
        m_twins.resize(static_cast<size_t>(m_pieces));
        for (int i = 0; i < m_pieces && m_pieces <= 64; ++i)
            for (int j = 0; j < m_pieces; ++j)
                if (j != i && p.shapes[static_cast<size_t>(i)] == p.shapes[static_cast<size_t>(j)])
                    m_twins[static_cast<size_t>(i)] |= uint64_t{1} << j;
    }

    void run() {
        auto& root = m_levels[0];
        for (int i = 0; i < m_pieces; ++i)
            for (uint64_t m : m_puzzle.placements[static_cast<size_t>(i)]) root.push_back({m, i});
        // Used pieces are tracked as bits of one 64-bit word, so a larger set is not searched and
        // reports no solutions.
        if (m_pieces == 0 || m_pieces > 64) return;
        node(0, 0, 0);
    }

    Solution result;

 private:
    // A choice: the candidates covering one cell, or the candidates of one piece.
    struct Choice {
        bool dead = false;
        int piece = -1;
        uint64_t cell = 0;
        int ways = 0;
    };

    Choice choose(const std::vector<Candidate>& live, uint64_t filled, uint64_t used) const {
        CoverCounts counts;
        int perPiece[64] = {};
        for (const Candidate& c : live) {
            counts.add(c.mask);
            ++perPiece[c.piece];
        }
        uint64_t open = m_puzzle.cells & ~filled;
        Choice best;
        // An open cell that no remaining candidate covers can never be filled.
        if (open & ~counts.atLeast[0]) return {true};
        int bestCell = 4;
        for (int k = 1; k < 4; ++k) {
            // Cells covered by at least k candidates but not by k + 1. The lowest k with such a
            // cell wins, and x & -x picks its lowest bit.
            uint64_t exactly = open & counts.atLeast[k - 1] & ~counts.atLeast[k];
            if (exactly) {
                best.cell = exactly & -exactly;
                bestCell = k;
                break;
            }
        }
        if (bestCell == 4) {
            uint64_t rest = open & counts.atLeast[3];
            best.cell = rest & -rest;
        }
        // Here 4 stands for four or more, as the counts saturate.
        best.ways = bestCell;
        for (int i = 0; i < m_pieces; ++i) {
            if (used >> i & 1) continue;
            if (perPiece[i] == 0) return {true};
            // A piece must be strictly scarcer to replace the cell, so ties stay with the cell.
            if (perPiece[i] < best.ways) {
                best.ways = perPiece[i];
                best.piece = i;
                best.cell = 0;
            }
        }
        return best;
    }

    // Pieces of one shape are interchangeable: of the ways that only swap them, only the one
    // in which their placements rise with their tray order counts.
    bool inOrder(const Candidate& c, uint64_t used) const {
        for (uint64_t twins = m_twins[static_cast<size_t>(c.piece)] & used; twins; twins &= twins - 1) {
            int j = std::countr_zero(twins);
            // Tray order and mask order must agree for each placed twin. If piece 2 lies at mask
            // 8, its twin piece 0 is refused at mask 32 but allowed at mask 1.
            if ((j < c.piece) != (m_placed[static_cast<size_t>(j)] < c.mask)) return false;
        }
        return true;
    }

    // On entry the candidate list at this depth holds only placements of unused pieces that avoid
    // every filled cell. Nothing is undone on return: filled and used are passed by value, and
    // inOrder reads m_placed only for pieces marked in used.
    void node(size_t depth, uint64_t filled, uint64_t used) {
        ++result.figures.nodes;
        if (filled == m_puzzle.cells && static_cast<int>(std::popcount(used)) == m_pieces) {
            if (result.count++ == 0) {
                result.first.assign(static_cast<size_t>(m_pieces), 0);
                // The path so far is in the order of choice; this puts the masks back in tray
                // order.
                for (size_t d = 0; d < depth; ++d)
                    result.first[static_cast<size_t>(m_chosen[d].piece)] = m_chosen[d].mask;
            }
            return;
        }
        const std::vector<Candidate>& live = m_levels[depth];
        Choice choice = choose(live, filled, used);
        if (choice.dead) return;
        int ways = 0;
        std::vector<Candidate>& next = m_levels[depth + 1];
        for (const Candidate& c : live) {
            if (choice.piece >= 0 ? c.piece != choice.piece : !(c.mask & choice.cell)) continue;
            if (!inOrder(c, used)) continue;
            // Counts the node once, when its second permitted candidate comes up, so nodes cut
            // short by the limit before that are not counted.
            if (++ways == 2) ++result.figures.branchings;
            next.clear();
            // Drops the other placements of the chosen piece and everything overlapping it, which
            // keeps the entry condition true for the next depth.
            for (const Candidate& o : live)
                if (o.piece != c.piece && !(o.mask & c.mask)) next.push_back(o);
            m_chosen[depth] = c;
            m_placed[static_cast<size_t>(c.piece)] = c.mask;
            node(depth + 1, filled | c.mask, used | uint64_t{1} << c.piece);
            if (result.count >= m_limit) return;
        }
    }

    const Puzzle& m_puzzle;
    int m_limit;
    int m_pieces;
    std::vector<std::vector<Candidate>> m_levels;
    std::vector<Candidate> m_chosen;
    std::vector<uint64_t> m_placed;  // each placed piece's mask, by piece
    std::vector<uint64_t> m_twins;   // by piece: the other pieces of its shape
};

// Placements that follow one from another at the start without any choice.
int forcedAtStart(const Puzzle& p) {
    uint64_t filled = 0, used = 0;
    int forced = 0;
    int n = static_cast<int>(p.shapes.size());
    // Each round places at most one piece and then starts over, because a placement can leave
    // another piece or cell with a single way. With piece A only at mask 4 and piece B at 3 or 6,
    // placing A rules out 6, B is then forced to 3, and the result is 2.
    for (;;) {
        bool progress = false;
        for (int i = 0; i < n && !progress; ++i) {
            if (used >> i & 1) continue;
            int ways = 0;
            uint64_t only = 0;
            for (uint64_t m : p.placements[static_cast<size_t>(i)])
                if (!(m & filled)) ++ways, only = m;
            if (ways == 1) {
                filled |= only, used |= uint64_t{1} << i, ++forced, progress = true;
            }
        }
        // Tried only when no piece was forced: an open cell that a single placement can cover
        // forces that placement.
        for (uint64_t open = p.cells & ~filled; open && !progress; open &= open - 1) {
            uint64_t cell = open & -open;
            int ways = 0, piece = -1;
            uint64_t only = 0;
            for (int i = 0; i < n; ++i) {
                if (used >> i & 1) continue;
                for (uint64_t m : p.placements[static_cast<size_t>(i)])
                    if ((m & cell) && !(m & filled)) ++ways, only = m, piece = i;
            }
            if (ways == 1) filled |= only, used |= uint64_t{1} << piece, ++forced, progress = true;
        }
        if (!progress) return forced;
    }
}

}  // namespace

std::vector<uint64_t> placementsOf(uint64_t cells, const Shape& shape) {
    std::vector<uint64_t> out;
    if (shape.empty()) return out;
    // The shape's first cell is put on each board cell in turn, so each translation is tried once
    // and the masks come out in order of that cell.
    for (uint64_t open = cells; open; open &= open - 1) {
        int bit = std::countr_zero(open);
        Axial anchor = toAxial({bit / kGridCols, bit % kGridCols});
        uint64_t mask = 0;
        bool fits = true;
        for (Axial a : shape) {
            // The shift is added in axial form, where a translation is plain addition, and only
            // then turned back into row and column.
            Offset o = toOffset(anchor + a - shape.front());
            // The range is tested before the mask is used, since column 9 of row 0 would give bit
            // 9, which is column 0 of row 1.
            if (o.row < 0 || o.row >= kGridRows || o.col < 0 || o.col >= kGridCols || !(cells & maskOf(o))) {
                fits = false;
                break;
            }
            mask |= maskOf(o);
        }
        if (fits) out.push_back(mask);
    }
    return out;
}

Puzzle makePuzzle(uint64_t cells, std::vector<Shape> shapes) {
    Puzzle p;
    p.cells = cells;
    for (Shape& s : shapes) {
        // Must come before the move below, which gives the shape's contents away.
        p.placements.push_back(placementsOf(cells, s));
        p.shapes.push_back(std::move(s));
    }
    return p;
}

Solution solve(const Puzzle& puzzle, int limit) {
    Search search(puzzle, limit);
    search.run();
    Solution s = std::move(search.result);
    for (auto& pl : puzzle.placements) s.figures.candidates.push_back(static_cast<int>(pl.size()));
    s.figures.forced = forcedAtStart(puzzle);
    // Difficulty: how much trying the search needs (its nodes and real choices), and how many
    // places each piece could go before anything is placed; forced starts make a level gentler.
    double choice = 0;
    for (int c : s.figures.candidates) choice += std::log2(1.0 + c);
    // With 7 nodes, 1 branching, two pieces of 3 placements each and nothing forced, this is 3 +
    // 1.5 + 1.4 = 5.9.
    s.figures.difficulty = std::log2(1.0 + static_cast<double>(s.figures.nodes)) +
                           1.5 * std::log2(1.0 + s.figures.branchings) + 0.35 * choice -
                           0.5 * s.figures.forced;
    return s;
}

std::string drawSolution(const Puzzle& puzzle, const Solution& s, const std::vector<int>& colors,
                         uint64_t fixedCells) {
    std::vector<std::string> rows;
    for (int i = 0; i < kGridRows; ++i) {
        std::string row;
        for (int j = 0; j < kGridCols; ++j) {
            uint64_t bit = maskOf({i, j});
            // A free cell starts as "?" and keeps it when no piece of the first solution covers
            // it, as when none was found.
            char c = (fixedCells & bit) ? 'n' : (puzzle.cells & bit) ? '?' : '.';
            for (size_t p = 0; p < s.first.size() && p < colors.size(); ++p)
                if (s.first[p] & bit) c = static_cast<char>('a' + colors[p]);
            row += c;
        }
        while (!row.empty() && row.back() == '.') row.pop_back();
        // Rows that became empty are kept for now, so a gap between drawn rows survives and only
        // those at the bottom are dropped.
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "\n" : "") + rows[i];
    return out;
}

}  // namespace reeflevels
