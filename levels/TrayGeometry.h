// Where the play screen lays out the tray under the board and the pieces in it, in points.
// The board layer places by these numbers and the level tool checks levels against them, so
// they are written here once.
#pragma once

namespace tray {

inline constexpr float kBelowMiddle = 250;   // the tray's bottom edge, below the window's middle
inline constexpr float kHeightDivisor = 6;   // the tray is a sixth of the window's height
inline constexpr float kFirstRowInset = 35;  // the centres of the first row of cells, below its top
inline constexpr float kPieceScale = 0.5f;   // pieces lie in the tray at half size
// A piece's box, the rectangle a tap must hit: its cells' bounding box plus these margins.
inline constexpr float kBoxMarginX = 52;
inline constexpr float kBoxMarginY = 46;

}  // namespace tray
