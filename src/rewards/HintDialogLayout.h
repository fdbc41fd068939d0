// The look the two hint dialogs share: their scene file's root placed for the
// window's shape and faded in; closing fades the dialog out and removes it.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace hintdialog {
// Loads `file`, adds its root to `dialog` at z-order 100 fitted to the window, fades it in.
eng::Node* addRoot(eng::Node* dialog, const std::string& file);
void close(eng::Node* dialog);
}  // namespace hintdialog
