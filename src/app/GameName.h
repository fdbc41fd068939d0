// The game's name where the engine needs one: the window's title and the folder of the
// player's settings (players' stored files live there, so the folder never changes).
#pragma once

inline constexpr const char* kGameTitle = "Reefwright";
inline constexpr const char* kDataFolderName = "reefwright";
