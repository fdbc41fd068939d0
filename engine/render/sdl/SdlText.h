// The text backend over SDL2_ttf: TrueType fonts from the resource tree, each
// opened once per size and kept until the backend goes.
#pragma once

#include <memory>

#include "engine/render/Text.h"

namespace eng {

// Null (logged) when SDL2_ttf cannot start.
std::unique_ptr<TextRasterizer> createSdlText();

}  // namespace eng
