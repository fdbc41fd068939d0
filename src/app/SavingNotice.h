// One line over every screen while this run keeps its progress in memory only, so that the
// player knows before playing on.
#pragma once

#include <string>

#include "engine/base/SettingsStore.h"

namespace savingnotice {

// The line for the reason ("" while the store saves).
std::string textFor(eng::SettingsStore::NotSaving why);
// Puts the line over every screen when the store does not save (once, at launch).
void showIfNotSaving();

}  // namespace savingnotice
