/*
 * Defines the constant name tables that loading, level sets and other code look things up in. The
 * strings are built during static initialisation, so initialisers of globals in other source files
 * must not read them: the order between files is not fixed.
 */
#include "app/AssetTables.h"

const std::array<std::string, 5> imageMainNames = {
    "CSBs/CSBResouse/GameResouce/BackButton.png",    "CSBs/CSBResouse/HomeResouse/setButton.png",
    "CSBs/CSBResouse/GameResouce/videoButton.png",   "CSBs/CSBResouse/GameResouce/RestartButton.png",
    "CSBs/CSBResouse/GameResouce/PointOutButton.png",
};

const std::array<std::string, 14> imageNames = {
    "GameHex.png",
    "LoadLeft.png",
    "LoadRight.png",
    "CSBs/CSBResouse/tishi/circle.png",
    "CSBs/CSBResouse/tishi/dabiaoti.png",
    "CSBs/CSBResouse/tishi/lockShader.png",
    "CSBs/CSBResouse/tishi/starOne.png",
    "CSBs/CSBResouse/tishi/tishiHeadBlue.png",
    "CSBs/CSBResouse/tishi/tishikuang.png",
    "CSBs/CSBResouse/tishi/tishikuang2.png",
    "CSBs/CSBResouse/OverResouse/ok.png",
    "CSBs/CSBResouse/PuzzleProblem/caifengeshu.png",
    "CSBs/CSBResouse/ShopResouce/xinxinhetishi.png",
    "CSBs/CSBResouse/tishi/tishi222.png",
};

// The first entry is also the file CommandLine::resourceTreeProblem() looks for to recognise a
// resource tree, so it must exist directly in that folder.
const std::array<std::string, 1> plistNames = {"GameHex.plist"};
const std::array<std::string, 1> aniNames = {"xiangzi"};

// These names, like the hard ones, double as achievement ids and must match achieveNames letter
// for letter. Ten and six make the 16 rescues PLATINUM_CROWN asks for.
const std::array<std::string, 10> basicSetNames = {"PRAWN",  "STARFISH", "CORAL",   "OCTOPUS", "JELLYFISH",
                                                   "OYSTER", "SHELL_A",  "SHELL_B", "CRAB",    "LOBSTER"};
const std::array<std::string, 10> basicSetRanges = {"3 ~ 5", "5 ~ 6", "3 ~ 6", "3 ~ 6",  "6 ~ 7",
                                                    "7 ~ 8", "8 ~ 9", "9 ~ 10", "6 ~ 10", "7 ~ 10"};
const std::array<std::string, 6> hardSetNames = {"SEA_SNAKE", "SEAL", "WALRUS", "FUR_SEAL", "SEA_OTTER", "SEA_TURTLE"};
const std::array<std::string, 6> hardSetRanges = {"6 ~ 7", "7 ~ 8", "5 ~ 9", "5 ~ 9", "8 ~ 9", "9 ~ 10"};
