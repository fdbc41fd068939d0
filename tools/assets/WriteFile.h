// How the builders write what they make: beside the target first, then renamed over it, so a
// failed or killed run never leaves a half-written file.
#pragma once

#include <string>
#include <string_view>

namespace assets {

// False with "PATH: cannot write WHAT (reason)" in error.
bool writeFile(const std::string& path, std::string_view bytes, const char* what, std::string& error);

}  // namespace assets
