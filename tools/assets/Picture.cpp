/*
 * Moves RGBA pictures between PNG files and memory, and copies one picture into another.
 */
#include "tools/assets/Picture.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <stb_image.h>
#include <stb_image_write.h>

namespace assets {

bool loadPng(const std::string& path, Picture& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds, so the buffer is
    // exactly w × h × 4 bytes, the size copied below.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": cannot read picture (" + stbi_failure_reason() + ")";
        return false;
    }
    out = Picture(w, h);
    std::memcpy(out.pixels.data(), data, out.pixels.size());
    stbi_image_free(data);
    return true;
}

bool savePng(const std::string& path, const Picture& picture, std::string& error) {
    // The partial file sits in the target's own folder, so the rename stays within one file
    // system.
    const std::string partial = path + ".partial";
    if (!stbi_write_png(partial.c_str(), picture.width, picture.height, 4, picture.pixels.data(),
                        picture.width * 4)) {
        error = path + ": cannot write picture";
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = path + ": cannot write picture (" + ec.message() + ")";
        // This reuses ec, so the message has to be built before it.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

void blit(const Picture& source, Picture& target, int x, int y) {
    // Goes row by row because the two widths differ; alpha is overwritten, not blended.
    for (int row = 0; row < source.height; ++row)
        std::memcpy(target.at(x, y + row), source.at(0, row), static_cast<std::size_t>(source.width) * 4);
}

}  // namespace assets
