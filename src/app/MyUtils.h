// Helpers every screen uses: button press feedback and the lookup of display texts
// in a text table.
#pragma once

#include <string>

#include "engine/event/EventDispatcher.h"

namespace eng {
class Node;
}  // namespace eng

class MyUtils {
 public:
    // Press feedback for a button in the given touch phase; `baseScale` is the
    // scale at which the button normally stands. Screens act only on `ended`.
    static void TouchCallBack(eng::Node* target, eng::TouchPhase phase, float baseScale);
    // The text under `key` in a text table ("UI.xml"); empty when the file or key is missing.
    // Each table is read once and kept; forgetTextTables() drops them (tests that rewrite a table).
    static std::string getChinese(const std::string& file, const std::string& key);
    static void forgetTextTables();
};
