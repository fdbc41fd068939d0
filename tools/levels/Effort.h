// How hard a level feels to a player, beside the solver's ordering figure: the pieces to place,
// the cells to fill and how much a plain exact-cover search must branch to settle the level.
#pragma once

#include <vector>

#include "levels/Solver.h"

namespace reeflevels {

struct Effort {
    int pieces = 0;
    int cells = 0;
    long nodes = 0;      // nodes of the most-constrained-cell search counting up to two solutions
    double score = 0;    // see effortScore
};

// The search takes the free cell that the fewest remaining placements cover and tries each of
// them in turn: the trial and error a player does when a cell can be filled in several ways.
Effort effortOf(const Puzzle& puzzle);

// log2(nodes) + pieces / 4 + cells / 60: each piece counts like a fifth more trying, a board
// of 60 cells like twice the trying.
double effortScore(int pieces, int cells, long nodes);

// Every set's levels rise at least this steadily on the effort scale.
inline constexpr double kMinEffortCorrelation = 0.9;

// Spearman's rank correlation (ties take their mean rank); 0 when either side is constant.
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace reeflevels
