// The back key closes the dialog on top before it reaches the screen beneath.
// A dialog is a node that is also a BackClosable: every BaseLayer dialog, and the
// shop when it lies over the play screen. Each screen's key handler asks
// dialogs::closeTopmost first and does its own back only when that says no.
#pragma once

namespace eng {
class Node;
}

class BackClosable {
 public:
    // Closes the dialog, or lets a close already under way go on, and returns true;
    // false hands the key on to the screen (the results layer has no close).
    virtual bool closeByBack() = 0;

 protected:
    ~BackClosable() = default;
};

namespace dialogs {
// The front-most visible dialog among `screen`'s children (or a dialog it holds
// in turn) is asked to close; true when it took the key.
bool closeTopmost(eng::Node* screen);
}  // namespace dialogs
