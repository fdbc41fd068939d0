/*
 * Moves pictures between PNG files and memory through stb, and copies one picture into another.
 */
#include "tools/assets/Picture.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "tools/assets/WriteFile.h"

namespace assets {

bool loadPng(const std::string& path, Picture& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, so its buffer has exactly the w
    // * h * 4 bytes copied below.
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
    // The PNG is encoded in memory first, so a failed encoding never touches the target file.
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.pixels.data(),
                                picture.width * 4)) {
        error = path + ": cannot write picture";
        return false;
    }
    return writeFile(path, png, "picture", error);
}

// Copies row by row because the two widths differ: a source 10 pixels wide moves 40 bytes a row.
// Alpha is overwritten, not blended, and nothing is clipped.
void blit(const Picture& source, Picture& target, int x, int y) {
    for (int row = 0; row < source.height; ++row)
        std::memcpy(target.at(x, y + row), source.at(0, row), static_cast<std::size_t>(source.width) * 4);
}

}  // namespace assets
