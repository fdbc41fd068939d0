#include <gtest/gtest.h>

#include <cmath>

#include "HexBuilders.h"
#include "tools/levels/Effort.h"

using namespace reeflevels;

TEST(Effort, CountsTheNodesOfTheMostConstrainedCellSearch) {
    const Shape three = shape({{0, 0}, {1, 0}, {2, 0}});
    // Every cell has one way: root, the column, the bent piece.
    Effort forced = effortOf(makePuzzle(cells({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}}),
                                        {three, shape({{0, 1}, {1, 1}, {1, 2}})}));
    EXPECT_EQ(forced.nodes, 3);
    EXPECT_EQ(forced.pieces, 2);
    EXPECT_EQ(forced.cells, 6);
    EXPECT_DOUBLE_EQ(forced.score, std::log2(3.0) + 2 / 4.0 + 6 / 60.0);

    // A column of six cut 1 + 2 + 3: the top cell takes the single piece first, then the cell
    // below it has two ways, each a solution; the search stops at the second.
    Effort column = effortOf(makePuzzle(cells({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}),
                                        {shape({{0, 0}}), shape({{0, 0}, {1, 0}}), three}));
    EXPECT_EQ(column.nodes, 6);
    EXPECT_GT(column.score, forced.score);
}

TEST(Effort, RankCorrelation) {
    struct Case {
        std::vector<double> a, b;
        double expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {10, 20, 35, 90}, 1},
        {{1, 2, 3, 4}, {9, 7, 5, 1}, -1},
        {{1, 2, 3, 4}, {1, 1, 2, 2}, 4 / std::sqrt(20.0)},  // ties take their mean rank
        {{1, 2, 3, 4}, {3, 1, 4, 2}, 0},
        {{1, 2, 3}, {5, 5, 5}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(rankCorrelation(c.a, c.b), c.expected, 1e-12);
}
