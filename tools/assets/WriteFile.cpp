/*
 * Hands the bytes to the engine's replaceFile and turns its reason for a failure into the
 * builders' message.
 */
#include "tools/assets/WriteFile.h"

#include "engine/base/FileSystem.h"

namespace assets {

bool writeFile(const std::string& path, std::string_view bytes, const char* what, std::string& error) {
    std::string why;
    if (eng::replaceFile(path, bytes, why)) return true;
    error = path + ": cannot write " + what + " (" + why + ")";
    return false;
}

}  // namespace assets
