// Pictures for designers: a level as the game shows it (board, tray) beside its solution, in the
// game's own cell pictures, and a set's effort level by level.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/Canvas.h"
#include "tools/levels/Checker.h"

namespace reeflevels {

// Where drawLevel puts things, in pixels from the picture's top left.
struct LevelLayout {
    double width = 0, height = 0;
    double boardTop = 0, boardLeft = 0, solutionLeft = 0;  // the two board panels
    double trayLeft = 0, trayTop = 0, trayHeight = 0;      // an 800-pixel band
    // Centre of board cell (row, col) in the board panel or in the solution panel.
    void boardCell(int row, int col, bool solution, double& x, double& y) const;
    // Centre of pieces-grid cell (row, col) in the tray.
    void trayCell(int row, int col, double& x, double& y) const;
};
LevelLayout layoutOf(const Level& level);

// The board with its free and fixed cells, the solution in the pieces' colours and symbols, and
// the tray below as the game lays it out on an 800-point-wide window.
eng::Image drawLevel(const Level& level, const Analysis& analysis, const Sheet& sheet, const std::string& title);

struct CurvePoint {
    double effort = 0;
    int pieces = 0;
};
// Effort against level number, each level a dot coloured by its piece count.
eng::Image drawCurve(const std::string& title, const std::vector<CurvePoint>& levels);

}  // namespace reeflevels
