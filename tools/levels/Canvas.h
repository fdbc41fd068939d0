// An opaque picture to draw level pictures and charts on: fills, frames of a sprite sheet
// scaled and blended, lines, dots and a small built-in block font for labels.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/Image.h"

namespace reeflevels {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A sprite sheet: its picture and the frames of its frame list, in pixels, origin top-left.
struct Sheet {
    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
    };
    eng::Image picture;
    std::map<std::string, Frame> frames;
};
// Reads a frame list and the picture it names beside it; false with the reason in error.
bool loadSheet(const std::string& plistPath, Sheet& sheet, std::string& error);

class Canvas {
 public:
    Canvas(int width, int height, Rgb background);
    const eng::Image& image() const { return m_image; }
    int width() const { return m_image.width; }
    int height() const { return m_image.height; }

    void fill(double x0, double y0, double x1, double y1, Rgb c);
    // The frame scaled by scale, centred on (cx, cy), blended by its alpha; false if it is missing.
    bool drawFrame(const Sheet& sheet, const std::string& name, double cx, double cy, double scale);
    void line(double x0, double y0, double x1, double y1, double width, Rgb c);
    void dot(double cx, double cy, double radius, Rgb c);
    // Capitals, digits and . _ - : in blocks of size px; returns the text's width.
    double text(const std::string& s, double x, double y, double size, Rgb c);
    static double textWidth(const std::string& s, double size);

 private:
    void blend(int x, int y, Rgb c, double alpha);
    eng::Image m_image;
};

}  // namespace reeflevels
