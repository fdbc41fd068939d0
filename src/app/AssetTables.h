// The global asset tables, built before the first scene and constant afterwards (the level
// sets are levels/LevelSets.h).
#pragma once

#include <array>
#include <string>

extern const std::array<std::string, 5> imageMainNames;  // the play screen's button pictures
extern const std::array<std::string, 14> imageNames;     // pictures the loading scene preloads
extern const std::array<std::string, 1> plistNames;      // sprite sheets the loading scene registers
extern const std::array<std::string, 1> aniNames;        // armature animations the loading scene loads
