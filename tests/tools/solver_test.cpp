#include <gtest/gtest.h>

#include "HexBuilders.h"
#include "levels/Solver.h"

using namespace reeflevels;

TEST(Solver, CountsSolutions) {
    const Shape one = shape({{0, 0}});
    const Shape pair = shape({{0, 0}, {1, 0}});     // upright pair
    const Shape three = shape({{0, 0}, {1, 0}, {2, 0}});
    const Shape slanted = shape({{0, 0}, {0, 1}});  // even column, then the odd one beside it
    struct Case {
        const char* name;
        uint64_t board;
        std::vector<Shape> pieces;
        int limit;
        int expected;
    };
    const Case cases[] = {
        {"piece does not fit", cells({{0, 0}, {1, 0}, {2, 0}}), {slanted, one}, 10, 0},
        {"more cells than board", cells({{0, 0}, {1, 0}}), {pair, one}, 10, 0},
        // Swapping two pieces of one shape changes nothing on the board.
        {"the same shape twice, swapped, counts once", cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), {pair, shape({{0, 1}, {1, 1}})}, 10, 1},
        {"a column of five, 2 + 1 + 2: the single cell has three places", cells({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}),
         {pair, one, pair}, 10, 3},
        {"a column of six, 1 + 2 + 3", cells({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}), {one, pair, three}, 10, 6},
        {"the limit stops the count", cells({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}), {one, pair, three}, 2, 2},
        {"unique", cells({{0, 0}, {1, 0}, {2, 0}, {0, 1}}), {one, shape({{0, 0}, {0, 1}, {1, 0}})}, 10, 1},
    };
    for (const Case& c : cases) {
        Solution s = solve(makePuzzle(c.board, c.pieces), c.limit);
        EXPECT_EQ(s.count, c.expected) << c.name;
        if (s.count) {
            uint64_t covered = 0;
            for (uint64_t m : s.first) {
                EXPECT_EQ(covered & m, 0u) << c.name;
                covered |= m;
            }
            EXPECT_EQ(covered, c.board) << c.name;
        }
    }
}

TEST(Solver, PlacesPiecesAcrossAnOddNumberOfColumns) {
    // Drawn in the tray at columns 0 and 1 the piece climbs to the right; on the board it must
    // stand in columns 1 and 2, one row lower on the left: only a lattice translation gets it
    // there, a shift of the letters would not.
    Shape piece = shape({{0, 0}, {0, 1}});
    uint64_t board = cells({{1, 1}, {0, 2}});
    Solution s = solve(makePuzzle(board, {piece}));
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(placementsOf(cells({{0, 1}, {0, 2}}), piece).size(), 0u);

    // Every translation that fits, odd and even shifts alike.
    uint64_t wide = cells({{0, 0}, {0, 1}, {0, 2}, {1, 1}, {0, 3}, {1, 3}, {0, 4}});
    EXPECT_EQ(placementsOf(wide, piece).size(), 4u);  // (0,0)-(0,1), (1,1)-(0,2), (0,2)-(0,3), (1,3)-(0,4)
}

TEST(Solver, DifficultyFigures) {
    // A column of three and a bent piece beside it: both have one place, one after the other.
    const Shape three = shape({{0, 0}, {1, 0}, {2, 0}});
    const Shape bent = shape({{0, 1}, {1, 1}, {1, 2}});
    uint64_t board = cells({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}});
    Puzzle forced = makePuzzle(board, {three, bent});
    Solution s = solve(forced, 2);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.figures.candidates, (std::vector<int>{1, 1}));
    EXPECT_EQ(s.figures.forced, 2);
    EXPECT_EQ(s.figures.branchings, 0);
    EXPECT_EQ(drawSolution(forced, s, {1, 2}, cells({{3, 0}})), "bc\nbcc\nb\nn");

    // A column of six cut 1 + 2 + 3 leaves nothing forced and needs choices.
    uint64_t column = cells({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    Solution open = solve(makePuzzle(column, {shape({{0, 0}}), shape({{0, 0}, {1, 0}}), three}), 10);
    EXPECT_EQ(open.figures.candidates, (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(open.figures.forced, 0);
    EXPECT_GT(open.figures.branchings, 0);
    EXPECT_GT(open.figures.difficulty, s.figures.difficulty);
}

// One level's figures pinned: a change of weighting, or a search that stops pruning dead ends
// (an open cell no piece can still cover), shows here even when every count stays right.
TEST(Solver, FiguresOfOneLevel) {
    // Three rows of four beside a column of four, cut 4 + 3 + 3 + 2 + 2 + 1 + 1.
    uint64_t board = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 5; ++c) board |= maskOf({r, c});
    for (int r = 0; r < 4; ++r) board |= maskOf({r, 0});
    const Shape one = shape({{0, 0}});
    Puzzle level = makePuzzle(board, {shape({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), shape({{0, 0}, {1, 0}, {2, 0}}),
                                      shape({{0, 1}, {1, 1}, {1, 2}}), shape({{0, 0}, {0, 1}}),
                                      shape({{0, 0}, {1, 0}}), one, one});
    Solution s = solve(level, 10);
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.figures.nodes, 82);
    EXPECT_EQ(s.figures.branchings, 21);
    EXPECT_EQ(s.figures.candidates, (std::vector<int>{1, 6, 6, 10, 11, 16, 16}));
    EXPECT_EQ(s.figures.forced, 1);
    EXPECT_NEAR(s.figures.difficulty, 20.206097, 1e-6);
}
