// Counts the instructions of a command under valgrind's callgrind: the benchmarks
// run themselves again under it to report instructions next to times.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// The instructions callgrind counted (with `options`, e.g. a toggle), or -1 when it could not run.
inline double callgrindInstructions(const std::string& options, const std::string& command) {
    std::string out = "/tmp/reef_bench." + std::to_string(::getpid()) + ".callgrind";
    std::string cmd = "valgrind --tool=callgrind " + options + " --callgrind-out-file=" + out + " " + command +
                      " >/dev/null 2>&1";
    double total = -1;
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) total = std::atof(line.c_str() + line.find(':') + 1);
    }
    std::remove(out.c_str());
    return total;
}

}  // namespace bench
