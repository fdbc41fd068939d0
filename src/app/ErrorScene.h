// The plain screen shown when a screen the game cannot do without cannot be built: it names
// the file at fault, so that a player (or a tester) sees why the game stopped.
#pragma once

#include <string>

namespace eng {
class Scene;
}

namespace ErrorScene {

// Shows the error screen in place of the running one and records the failure for the program.
void show(const std::string& file);
// The failure shown, or empty.
const std::string& failure();
void clear();

}  // namespace ErrorScene
