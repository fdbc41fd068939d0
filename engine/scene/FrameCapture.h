// Screenshots: the running scene drawn once more and read back. Drawing changes
// nothing in the scene, so the picture is the frame last stepped.
#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

// False when there is no renderer or it keeps no pixels.
bool captureFrame(Renderer* renderer, Image& out);
// captureFrame() and savePng(); false (logged) on failure.
bool saveScreenshot(Renderer* renderer, const std::string& path);

}  // namespace eng
