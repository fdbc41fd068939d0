// What a dialog over the play screen may ask of it, without knowing the screen.
#pragma once

class PlayScreen {
 public:
    // The same level again, from its start.
    virtual void rePlay() = 0;

 protected:
    ~PlayScreen() = default;
};
