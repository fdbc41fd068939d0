// RGBA pictures for the asset builders: read from and written to PNG files through stb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// False with the reason in `error` (which names the file) when the file is missing or not a picture.
bool loadPng(const std::string& path, Picture& out, std::string& error);
// Through writeFile: a failed run never leaves a half-written file.
bool savePng(const std::string& path, const Picture& picture, std::string& error);

// Copies `source` into `target` with its top-left corner at (x, y); the caller keeps it inside.
void blit(const Picture& source, Picture& target, int x, int y);

}  // namespace assets
