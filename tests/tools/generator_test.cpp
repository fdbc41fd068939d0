/*
 * Tests the level generator from single outlines up to whole sets. The first test draws boards of
 * every listed kind and size and cuts them into pieces; the second generates one set twice from
 * the same seed, compares the file texts, then runs each level through the checker and the effort
 * measure.
 */
#include <gtest/gtest.h>

#include <bit>

#include "tools/levels/Checker.h"
#include "tools/levels/Effort.h"
#include "tools/levels/Generator.h"

using namespace reeflevels;

namespace {

// Bit b stands for row b / kGridCols, column b % kGridCols, so bit kGridCols + 2 is row 1, column
// 2. Each pass clears the lowest set bit, and the loop ends before countr_zero could meet zero.
bool connectedMask(uint64_t m) {
    std::vector<Axial> cells;
    for (; m; m &= m - 1) {
        int b = std::countr_zero(m);
        cells.push_back(toAxial({b / kGridCols, b % kGridCols}));
    }
    return connected(cells);
}

}  // namespace

TEST(Generator, OutlinesAndPartitions) {
    // One generator runs through all the cases, so reordering them or adding one changes the
    // outlines that later cases get.
    Rng rng(5);
    for (Outline kind : {Outline::Blob, Outline::Mirrored, Outline::Ring, Outline::Creature})
        for (int cells : {9, 20, 35, 50}) {
            uint64_t outline = makeOutline(kind, cells, rng);
            EXPECT_TRUE(connectedMask(outline)) << static_cast<int>(kind) << " " << cells;
            EXPECT_NEAR(std::popcount(outline), cells, 2) << static_cast<int>(kind) << " " << cells;
            std::vector<uint64_t> parts;
            // A cut may fail and come back empty, hence the repeated tries. cells / 5 + 1 asks for
            // 2, 5, 8 and 11 pieces, which leaves the average under five cells, well inside the
            // range 3 to 8.
            for (int tries = 0; tries < 50 && parts.empty(); ++tries) parts = partition(outline, cells / 5 + 1, 3, 8, rng);
            ASSERT_FALSE(parts.empty()) << static_cast<int>(kind) << " " << cells;
            uint64_t covered = 0;
            for (uint64_t p : parts) {
                // No overlap here and equality with the outline after the loop together prove that
                // each cell is covered exactly once.
                EXPECT_EQ(covered & p, 0u);
                EXPECT_TRUE(connectedMask(p));
                EXPECT_GE(std::popcount(p), 3);
                EXPECT_LE(std::popcount(p), 8);
                covered |= p;
            }
            EXPECT_EQ(covered, outline);
        }
    EXPECT_TRUE(partition(0b111, 2, 3, 8, rng).empty());  // three cells cannot make two pieces of three
}

TEST(Generator, SetIsDeterministicValidAndRising) {
    const levelfile::LevelSet& prawn = levelfile::kLevelSets[0];
    // A smaller pool than the shipped sets' keeps the test quick; the rules are the same.
    std::vector<Level> a = generateSet(prawn, 11, 200);
    std::vector<Level> b = generateSet(prawn, 11, 200);
    ASSERT_EQ(a.size(), static_cast<size_t>(levelfile::kLevelsPerSet));
    EXPECT_EQ(boardFileText(a), boardFileText(b));
    EXPECT_EQ(piecesFileText(a), piecesFileText(b));

    double last = 0;
    for (const Level& level : a) {
        Analysis an = analyse(level);
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // problems themselves.
        EXPECT_EQ(levelProblems(level, &prawn, an), std::vector<std::string>{}) << "level " << level.number;
        if (level.number == 1) {
            // The tutorial: three pieces, each placement following from the last.
            EXPECT_EQ(an.colors.size(), 3u);
            EXPECT_EQ(an.solution.figures.forced, 3);
        } else {
            // The tutorial stays out of this comparison: last is still 0 at level 2, and equal
            // neighbours pass.
            double effort = effortOf(an.puzzle).score;
            EXPECT_GE(effort, last) << "level " << level.number;
            last = effort;
        }
    }
}
