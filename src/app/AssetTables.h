// The global asset and level-set tables, built before the first scene and
// constant afterwards.
#pragma once

#include <array>
#include <string>

extern const std::array<std::string, 5> imageMainNames;  // the play screen's button pictures
extern const std::array<std::string, 14> imageNames;     // pictures the loading scene preloads
extern const std::array<std::string, 1> plistNames;      // sprite sheets the loading scene registers
extern const std::array<std::string, 1> aniNames;        // armature animations the loading scene loads

extern const std::array<std::string, 10> basicSetNames;
extern const std::array<std::string, 10> basicSetRanges;  // piece-count range labels, parallel to the names
extern const std::array<std::string, 6> hardSetNames;
extern const std::array<std::string, 6> hardSetRanges;
