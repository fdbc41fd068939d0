// The "solve" command's plan: for each piece still in the tray, where to touch it
// and where to drop it so that its cells land on the board cells the level's
// drawn solution gives its colour. Reads the board layer through its queries
// only; the drags themselves are made by the script runner, through the
// same touch events a player makes.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Types.h"

class Board;

namespace automation {

// The board layer in the running scene, or null.
Board* findBoard();

struct PieceMove {
    int color = 0;
    eng::Vec2 from;  // world point that picks the piece up
    eng::Vec2 to;    // world point at which its cells cover their solution cells
};

// The next tray piece to place, none when the tray is empty; `error` set when the
// level cannot be solved this way (a piece that matches no solution, no free point to touch).
std::optional<PieceMove> nextMove(const Board& board, std::string& error);
// Whether the piece of that colour has left the tray for the board.
bool isPlaced(const Board& board, int color);
bool isComplete(const Board& board);

}  // namespace automation
