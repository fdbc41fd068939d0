// What a dialog over the play screen may ask of it, without knowing the screen.
#pragma once

class PlayScreen {
 public:
    // Posted when the hint stock changed under a dialog: the play screen shown shows the new count.
    static constexpr const char* kHintStockChanged = "HintStockChanged";

    // The same level again, from its start.
    virtual void rePlay() = 0;

 protected:
    ~PlayScreen() = default;
};
