// reefwright-levels: checks, solves, generates and measures the game's level files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/levels/Commands.h"

namespace {

void usage(FILE* out) {
    // Printed through "%s" so that a percent sign in the help text is not read as a format.
    std::fprintf(out, "%s", reeflevels::helpText().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help that was asked for goes to stdout with status 0; a bare call is a usage error, on
    // stderr with status 2.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        usage(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    std::string cmd = args[0];
    // The commands receive just their own arguments, and their return value becomes the exit
    // status.
    args.erase(args.begin());
    if (cmd == "check") return reeflevels::runCheck(args, stdout);
    if (cmd == "solve") return reeflevels::runSolve(args, stdout);
    if (cmd == "stats") return reeflevels::runStats(args, stdout);
    if (cmd == "generate") return reeflevels::runGenerate(args, stdout);
    if (cmd == "draw") return reeflevels::runDraw(args, stdout);
    if (cmd == "curve") return reeflevels::runCurve(args, stdout);
    std::fprintf(stderr, "unknown command: %s\n", cmd.c_str());
    usage(stderr);
    return 2;
}
