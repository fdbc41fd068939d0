// The tray under the board: where pieces lie at half size, and how many rows it can hold.
//
// Tray geometry as the board layer lays it out, in tray points: a letter in pieces column x,
// row k stands at X = 0.5 × (x × (0.75 × cw - 1) + const), Y = top - 0.5 × (k × (ch - 1) +
// (ch / 2 if x is even)), cw × ch being the cell picture. A piece's box, the rectangle a tap
// must hit, is its cells' bounding box plus 52 × 46.
#pragma once

#include <string>
#include <vector>

#include "levels/Hex.h"
#include "levels/Level.h"
#include "levels/TrayGeometry.h"

namespace reeflevels {

// "Hexagonal.png" / "HexColor%d.png": flat-topped hexagons, width × height in points.
inline constexpr double kCellWidth = 92;
inline constexpr double kCellHeight = 80;

// The shortest window a level must work on, and the reference height the play screen scales by.
inline constexpr double kShortWindowHeight = 1067;
inline constexpr double kDesignHeight = 1280;
// The play screen's scene file stands at y = 60; its bottom row of controls reaches 150 points
// above that (scene-file points, scaled with the file on short windows).
inline constexpr double kControlsOrigin = 60;
inline constexpr double kControlsHeight = 150;

inline constexpr double kBoxMarginX = tray::kBoxMarginX;  // box content size = cells' bounding box + 52 × 46
inline constexpr double kBoxMarginY = tray::kBoxMarginY;

// Lowest point of a tray cell in window points, on a window of the given height, for a tray of
// the given number of rows. The board layer is scaled by H / 1280 and moved up by
// (1 - H / 1280) × 640 on windows shorter than 1280; scaling about the layer's corner is the
// lower of the two possible pivots, so it is the one to allow for.
double trayBottom(double windowHeight, int rows);
double controlsTop(double windowHeight);
// The most rows for which every tray cell stays above the bottom controls on an 800 × 1067
// window (and on an 800 × 1280 one); derived from the constants above: 8 with these pictures.
int trayRowLimit();

struct TrayRect {
    int color = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // tray points, relative to column 0, row 0
};
// The boxes of the pieces, in tray order.
std::vector<TrayRect> trayRects(const Level& level);
bool overlap(const TrayRect& a, const TrayRect& b);

// Lays shapes out in a pieces grid of at most 19 columns and rowLimit rows so that no two boxes
// overlap, the layout centred under the board. Fills level.pieces (colours as given); false when
// they do not fit. With columnParity, each shape's first cell keeps that column parity: a piece
// then reaches its place on the board by an even column shift, which lands every cell exactly
// on its board cell (an odd shift lands a point off, the board's row step being ch - 1).
bool layOutTray(Level& level, const std::vector<Shape>& shapes, const std::vector<int>& colors, int rowLimit,
                const std::vector<int>* columnParity = nullptr);

}  // namespace reeflevels
