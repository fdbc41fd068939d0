/*
 * Writes a broken promise to the log and, where contracts abort, ends the program after that. A
 * message is cut at 511 characters, and the source file appears without its folder.
 */
#include "engine/base/Contract.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace eng {

void contractBroken(const char* file, int line, const char* format, ...) {
    char what[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    std::string where = std::filesystem::path(file).filename().string();
    log("contract broken: %s (%s:%d)", what, where.c_str(), line);
    if (kContractsAbort) std::abort();
}

}  // namespace eng
