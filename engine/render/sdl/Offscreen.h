// Offscreen drawing for headless runs and tests, without SDL in the interface.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace eng {

// A software-rendered picture of width × height pixels; null (logged) on failure.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);

}  // namespace eng
