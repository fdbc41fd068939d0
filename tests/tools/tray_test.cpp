#include <gtest/gtest.h>

#include "levels/Tray.h"

using namespace reeflevels;

TEST(Tray, RowLimitKeepsEveryCellAboveTheControls) {
    // 800 x 1067: the layer is scaled by 1067 / 1280 and raised by about 106.5; the controls'
    // top is at 60 + 150 x 0.834 = 185. Eight rows end at about 198, a ninth would reach 165.
    EXPECT_NEAR(controlsTop(1067), 185.04, 0.01);
    EXPECT_NEAR(trayBottom(1067, 8), 198.06, 0.01);
    EXPECT_LT(trayBottom(1067, 9), controlsTop(1067));
    EXPECT_EQ(trayRowLimit(), 8);
    // Taller windows are not scaled and leave more room.
    EXPECT_GE(trayBottom(1280, 9), controlsTop(1280));
    EXPECT_GE(trayBottom(1422, 10), controlsTop(1422));
}

TEST(Tray, BoxesOverlapOnlyWhenTheyShareArea) {
    TrayRect a{1, 0, 0, 10, 10};
    EXPECT_TRUE(overlap(a, {2, 9, 9, 20, 20}));
    EXPECT_FALSE(overlap(a, {2, 10, 0, 20, 10}));  // touching edges: a tap is strictly inside one box
    EXPECT_FALSE(overlap(a, {2, 0, 11, 10, 20}));
}

TEST(Tray, LayoutKeepsShapesAndSeparatesBoxes) {
    std::vector<Shape> shapes;
    std::vector<int> colors;
    // Ten pieces of five cells: as many as the fullest trays hold.
    auto all = enumerateShapes(5);
    for (int i = 0; i < 10; ++i) {
        shapes.push_back(all[static_cast<size_t>(i * 17)]);
        colors.push_back(i + 1);
    }
    Level level;
    ASSERT_TRUE(layOutTray(level, shapes, colors, trayRowLimit()));
    EXPECT_LE(level.pieces.rows, trayRowLimit());
    EXPECT_LE(level.pieces.columns(), levelfile::kPieceCols);
    for (int i = 0; i < 10; ++i) {
        std::vector<Axial> cells;
        for (Offset o : level.pieceCells(i + 1)) cells.push_back(toAxial(o));
        EXPECT_EQ(normalised(cells), shapes[static_cast<size_t>(i)]) << "piece " << i + 1;
    }
    auto rects = trayRects(level);
    ASSERT_EQ(rects.size(), 10u);
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(overlap(rects[i], rects[j])) << i << " " << j;

    // Far too much for the tray: refused, not squeezed.
    std::vector<Shape> big(12, enumerateShapes(1)[0]);
    for (int i = 0; i < 12; ++i) big[static_cast<size_t>(i)] = all[static_cast<size_t>(i)];
    std::vector<int> twelve(12);
    for (int i = 0; i < 12; ++i) twelve[static_cast<size_t>(i)] = i + 1;
    EXPECT_FALSE(layOutTray(level, big, twelve, 2));
}
