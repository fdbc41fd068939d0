// A picture in memory: straight-alpha RGBA, top row first. Screenshots, text
// pictures and test probes use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    // Transparent black outside the picture.
    Color4B at(int x, int y) const;
};

// Writes a PNG; false (logged with the path) when the file cannot be written.
bool savePng(const Image& image, const std::string& path);

}  // namespace eng
