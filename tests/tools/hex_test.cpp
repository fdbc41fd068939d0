/*
 * Checks the geometry of the hex grid: conversion between (row, column) offsets and axial cells,
 * enumeration of connected shapes, and their normal form. Adjacency is judged from the difference
 * of two axial cells, and shapes are compared with == after normalising.
 */
#include <gtest/gtest.h>

#include "levels/Hex.h"

using namespace reeflevels;

TEST(Hex, AxialFollowsTheColumnStagger) {
    // Even columns sit half a cell lower: (row 0, col 0) touches (0, 1) and (1, 1) on the right,
    // (row 1, col 1) touches (1, 0) and (2, 0) on the left... the other way round for odd columns.
    auto touching = [](Offset a, Offset b) {
        Axial d = toAxial(b) - toAxial(a);
        for (Axial n : kNeighbours)
            if (d == n) return true;
        return false;
    };
    EXPECT_TRUE(touching({0, 0}, {0, 1}));
    EXPECT_TRUE(touching({0, 0}, {1, 1}));
    EXPECT_FALSE(touching({1, 0}, {0, 1}));
    EXPECT_TRUE(touching({1, 1}, {0, 2}));
    EXPECT_TRUE(touching({1, 1}, {1, 2}));
    EXPECT_FALSE(touching({1, 1}, {2, 2}));
    EXPECT_TRUE(touching({3, 4}, {4, 4}));
    // Negative rows and columns are included because C++ division and remainder round toward zero,
    // which is where halving a column or testing its parity can go wrong.
    for (int row = -3; row < 8; ++row)
        for (int col = -4; col < 20; ++col) EXPECT_EQ(toOffset(toAxial({row, col})), (Offset{row, col}));
}

TEST(Hex, FixedPolyhexCounts) {
    // Counts of fixed polyhexes: rotations and mirror images count separately, so two cells
    // already give 3 shapes, one per axis.
    const size_t known[] = {1, 3, 11, 44, 186, 814, 3652};
    for (int n = 1; n <= 7; ++n) {
        auto shapes = enumerateShapes(n);
        EXPECT_EQ(shapes.size(), known[n - 1]) << "size " << n;
        for (const Shape& s : shapes) {
            ASSERT_EQ(static_cast<int>(s.size()), n);
            ASSERT_TRUE(connected(s));
            ASSERT_EQ(s, normalised(s));
        }
    }
}

TEST(Hex, ShapesAreEqualUpToTranslationOnly) {
    Shape a = normalised({{0, 0}, {1, 0}});
    EXPECT_EQ(a, normalised({{5, -2}, {6, -2}}));
    EXPECT_NE(a, normalised({{0, 0}, {0, 1}}));
    EXPECT_FALSE(connected({{0, 0}, {2, 0}}));
}
