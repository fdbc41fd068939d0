/*
 * Reads single pixels from an RGBA picture and writes whole pictures as PNG.
 */
#include "engine/render/Image.h"

#include <stb_image_write.h>

#include "engine/base/Log.h"

namespace eng {

Color4B Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool savePng(const Image& image, const std::string& path) {
    // An empty picture fails before the PNG writer is called; rows are packed, width * 4 bytes
    // apart.
    if (image.empty() || !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log("cannot write picture: %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
