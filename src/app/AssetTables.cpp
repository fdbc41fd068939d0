/*
 * Plain lists of asset names, with no loading code of their own.
 */
#include "app/AssetTables.h"

const std::array<std::string, 5> imageMainNames = {
    "CSBs/CSBResouse/GameResouce/BackButton.png",    "CSBs/CSBResouse/HomeResouse/setButton.png",
    "CSBs/CSBResouse/GameResouce/videoButton.png",   "CSBs/CSBResouse/GameResouce/RestartButton.png",
    "CSBs/CSBResouse/GameResouce/PointOutButton.png",
};

// The count is part of the type here and in the header, so both change with the list. A count
// larger than the list would compile and leave empty names at the end, while a smaller one fails
// to build.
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

const std::array<std::string, 1> plistNames = {"GameHex.plist"};
const std::array<std::string, 1> aniNames = {"xiangzi"};
