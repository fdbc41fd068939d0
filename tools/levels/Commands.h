// The commands of reefwright-levels, callable from tests: each takes its arguments (without the
// command name), writes to out, and returns the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace reeflevels {

std::string helpText();
int runCheck(const std::vector<std::string>& args, FILE* out);
int runSolve(const std::vector<std::string>& args, FILE* out);
int runStats(const std::vector<std::string>& args, FILE* out);
int runGenerate(const std::vector<std::string>& args, FILE* out);
int runDraw(const std::vector<std::string>& args, FILE* out);
int runCurve(const std::vector<std::string>& args, FILE* out);

}  // namespace reeflevels
