// What the board layer needs of the screen it lies on: the win flag that blocks
// the screen's buttons, and the completion step after the win sequence.
#pragma once

class BoardHost {
 public:
    virtual ~BoardHost() = default;
    virtual void setWin(bool won) = 0;
    virtual void toOverScene() = 0;
};
