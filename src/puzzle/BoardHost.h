// What the board layer needs of the screen it lies on: the win flag that blocks
// the screen's buttons, the completion stored the moment the board is full, and
// the outcome shown after the win sequence.
#pragma once

class BoardHost {
 public:
    virtual ~BoardHost() = default;
    virtual void setWin(bool won) = 0;
    // The board is full: the win is the player's now, whatever happens during the sequence.
    virtual void recordWin() = 0;
    virtual void showWinOutcome() = 0;
};
