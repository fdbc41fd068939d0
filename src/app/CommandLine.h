// The desktop program's options.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Types.h"

struct CommandLine {
    struct Date {
        int year = 0, month = 0, day = 0;
    };
    struct SetLevel {  // --play-level SET:N
        std::string set;
        int level = 0;
    };

    bool headless = false;
    eng::Size windowSize{800, 1280};
    eng::Size safeArea{0, 0};         // top and bottom edges a notch and a home bar cover, in window points
    std::string dataDir;              // empty: the user's data folder
    std::string resDir;               // empty: the resource tree beside the program
    std::string sdkClasspath;         // empty: no Java machine, platform defaults
    long frames = 0;                  // 0: until the window closes (or the script ends)
    std::string screenshot;           // PNG of the last frame, written at exit
    std::string script;               // automation script to run
    std::optional<unsigned> seed;     // seeds the game's random streams
    std::optional<Date> today;        // fixes the local date
    std::optional<SetLevel> playLevel;
    bool help = false;
    std::string error;                // set when the arguments cannot be used

    static CommandLine parse(int argc, char** argv);
    static const char* usage();
    // Why `dir` cannot be the resource tree ("no such folder", ...), or "" when it can.
    static std::string resourceTreeProblem(const std::string& dir);
};
