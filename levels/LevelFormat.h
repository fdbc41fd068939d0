// The level file format: limits, letters, and the two attributes of a board or pieces element.
//
// A level is a board element (rows of letters drawing the outline and the drawn solution) and a
// pieces element (rows of letters drawing the tray). Both are column-based hex grids: every
// even-numbered column sits half a cell lower than its odd neighbours. Letters: "a" no cell,
// "b".."m" colours 1..12, "n" a fixed board cell (13).
//
// Everything here only reads the element; nothing keeps a pointer.
#pragma once

#include <span>

namespace tinyxml2 {
class XMLElement;
}

namespace levelfile {

// Limits of the tables the board layer keeps.
inline constexpr int kBoardRows = 7;
inline constexpr int kBoardCols = 9;
inline constexpr int kPieceCols = 19;
inline constexpr int kPieceRows = 32;          // no real tray comes near; bounds the grid we read
inline constexpr int kMaxCellsPerColor = 50;   // a board keeps at most 50 piece cells of a colour
inline constexpr int kPieceColors = 12;        // colours 1..12 are pieces
inline constexpr int kFixedColor = 13;         // "n": present, filled, never part of a piece
inline constexpr int kMaxLevels = 100;         // the level grid keeps tables for levels 1..100
inline constexpr int kColorScanLetters = 19;   // the colour list reads at most 19 letters a row

// Value of a level letter: "a" = 0 ... "n" = 13; -1 for anything else.
int letterValue(char letter);
char letterOf(int value);  // 0..13 -> "a".."n"

// Decimal reading as the game has always done it: leading spaces and sign, digits up to the
// first non-digit, 0 when there are none; clamped to the int range.
int decimalValue(const char* text);

// The "level" and "color" attributes: attributes are walked in order, names compared exactly,
// the last one wins; 0 when absent.
int levelNumber(const tinyxml2::XMLElement* element);
int colorCount(const tinyxml2::XMLElement* element);

// The ordered colour list of an element, entries 1..n into table[1..n], in the order of first
// appearance (rows top to bottom, at most 19 letters a row). Entry 0 is left alone.
//   - n is the "color" count, clamped to table.size() - 1 (logged when clamped); returned.
//   - A count above the number of distinct colours leaves the surplus entries holding the last
//     colour letter of the element (0 when it has none), as the format has always defined it.
//   - Letters above maxColor (13 for boards, 12 for pieces) and non-letters are not colours.
// Never writes outside the table.
int colorList(const tinyxml2::XMLElement* element, std::span<int> table, int maxColor);

// Number of distinct colours 1..maxColor among the element's letters (19 a row, as above).
int distinctColors(const tinyxml2::XMLElement* element, int maxColor);

}  // namespace levelfile
