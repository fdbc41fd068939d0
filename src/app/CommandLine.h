// The desktop program's options.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Types.h"

struct CommandLine {
    bool headless = false;
    eng::Size windowSize{800, 1280};
    std::string dataDir;   // empty: the user's data folder
    std::string resDir;    // empty: the resource tree beside the program
    std::string sdkClasspath;  // empty: no Java machine, platform defaults
    long frames = 0;       // 0: until the window closes
    bool help = false;
    std::string error;     // set when the arguments cannot be used

    static CommandLine parse(int argc, char** argv);
    static const char* usage();
};
