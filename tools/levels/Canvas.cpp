/*
 * Loads a sprite sheet and draws sprites, rectangles, lines, dots and block text onto an image.
 * loadSheet has to fill a Sheet before drawFrame can find anything in it. The drawing methods all
 * end in blend, which clips to the image and mixes by alpha, so shapes may lie partly or wholly
 * outside. A line is a row of dots and a letter a set of filled squares. Sprites and dots take the
 * centre of pixel (x, y) to be at (x + 0.5, y + 0.5).
 */
#include "tools/levels/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/PropertyList.h"
#include "engine/render/Texture.h"

namespace reeflevels {
namespace {

bool readFile(const std::string& path, std::string& out) {
    // Binary mode matters because the same function reads the PNG, whose bytes must not be
    // translated.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// 3 × 5 glyphs, rows top first.
struct Glyph {
    // `rows` holds 15 characters, and the cell in row r and column k is at r * 3 + k. A new entry
    // needs all 15, since text() reads every one.
    char c;
    const char* rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"},
    {'4', "101101111001001"}, {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001001010010"},
    {'8', "111101111101111"}, {'9', "111101111001111"}, {'A', "010101111101101"}, {'B', "110101110101110"},
    {'C', "011100100100011"}, {'D', "110101101101110"}, {'E', "111100110100111"}, {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"}, {'I', "111010010010111"}, {'J', "001001001101010"},
    {'K', "101101110101101"}, {'L', "100100100100111"}, {'M', "101111111101101"}, {'N', "110101101101101"},
    {'O', "010101101101010"}, {'P', "110101110100100"}, {'Q', "010101101110011"}, {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"}, {'U', "101101101101111"}, {'V', "101101101101010"},
    {'W', "101101111111101"}, {'X', "101101010101101"}, {'Y', "101101010010010"}, {'Z', "111001010100111"},
    {'.', "000000000000010"}, {'_', "000000000000111"}, {'-', "000000111000000"}, {':', "000010000010000"},
    {' ', "000000000000000"},
};

const char* glyphOf(char c) {
    // Lower case shares the capitals' shapes. The cast to unsigned char is needed because toupper
    // is undefined for negative values.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g.rows;
    // A character without an entry is drawn as a box, the same rows as '0'.
    return "111101101101111";
}

}  // namespace

bool loadSheet(const std::string& plistPath, Sheet& sheet, std::string& error) {
    std::string xml, png;
    if (!readFile(plistPath, xml)) {
        error = "cannot read " + plistPath;
        return false;
    }
    auto root = eng::parsePlist(xml, plistPath);
    if (!root || !(*root)["frames"].isDict()) {
        error = plistPath + " is not a frame list";
        return false;
    }
    std::string name = (*root)["metadata"]["textureFileName"].asString();
    // The picture is looked for in the list's own folder: "art/fish.plist" naming "fish.png" leads
    // to "art/fish.png". Without a slash the name is used as it is.
    size_t slash = plistPath.find_last_of('/');
    std::string picture = (slash == std::string::npos ? "" : plistPath.substr(0, slash + 1)) + name;
    // The empty name is ruled out first, as the path would then be just the folder. Decoding must
    // come before the frames are read, because their bounds are tested against the picture's size.
    if (name.empty() || !readFile(picture, png) ||
        !eng::decodePicture(png, sheet.picture.width, sheet.picture.height, sheet.picture.rgba)) {
        error = "cannot read the sheet's picture " + picture;
        return false;
    }
    for (const auto& [frameName, f] : (*root)["frames"].dict()) {
        Sheet::Frame r{f["x"].asInt(), f["y"].asInt(), f["width"].asInt(), f["height"].asInt()};
        // A frame that is empty or reaches outside the picture is left out without failing the
        // load. drawFrame relies on this, as it reads pixels without testing the picture's bounds,
        // and reports such a name as not found.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > sheet.picture.width ||
            r.y + r.height > sheet.picture.height)
            continue;
        sheet.frames[frameName] = r;
    }
    return true;
}

Canvas::Canvas(int width, int height, Rgb background) : m_image(width, height) {
    // Gives every pixel an opaque colour for later drawing to mix with.
    fill(0, 0, width, height, background);
}

void Canvas::blend(int x, int y, Rgb c, double alpha) {
    // Clipping happens here for all shapes, so callers need no bounds tests of their own.
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height || alpha <= 0) return;
    alpha = std::min(alpha, 1.0);
    uint8_t* p = &m_image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_image.width) + static_cast<size_t>(x)) * 4];
    // A plain weighted mean: 200 over 100 at alpha 0.25 gives 125.
    auto mix = [&](uint8_t& d, uint8_t s) { d = static_cast<uint8_t>(std::lround(s * alpha + d * (1 - alpha))); };
    mix(p[0], c.r), mix(p[1], c.g), mix(p[2], c.b);
    // The background is opaque, so the result is too, whatever the alpha of the drawn colour.
    p[3] = 255;
}

void Canvas::fill(double x0, double y0, double x1, double y1, Rgb c) {
    // Edges are rounded, and the right and bottom ones are left out, so rectangles sharing an edge
    // neither overlap nor leave a gap: 0 to 2.4 fills pixels 0 and 1, and 2.4 to 5 fills 2 to 4.
    for (int y = std::max(0, static_cast<int>(std::lround(y0))); y < std::min<double>(m_image.height, std::lround(y1)); ++y)
        for (int x = std::max(0, static_cast<int>(std::lround(x0))); x < std::min<double>(m_image.width, std::lround(x1)); ++x)
            blend(x, y, c, 1);
}

// (cx, cy) is the middle of the drawn sprite. An unknown name draws nothing and returns false. The
// scale is used as a divisor, so it must not be zero.
bool Canvas::drawFrame(const Sheet& sheet, const std::string& name, double cx, double cy, double scale) {
    auto it = sheet.frames.find(name);
    if (it == sheet.frames.end()) return false;
    const Sheet::Frame& f = it->second;
    const eng::Image& src = sheet.picture;
    double w = f.width * scale, h = f.height * scale;
    // Rounded outwards so that pixels the sprite covers only in part are visited too.
    int x0 = static_cast<int>(std::floor(cx - w / 2)), y0 = static_cast<int>(std::floor(cy - h / 2));
    int x1 = static_cast<int>(std::ceil(cx + w / 2)), y1 = static_cast<int>(std::ceil(cy + h / 2));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Bilinear on alpha-weighted colour, so that transparent edges do not darken.
            double u = (x + 0.5 - (cx - w / 2)) / scale - 0.5, v = (y + 0.5 - (cy - h / 2)) / scale - 0.5;
            // In u and v a whole number is the centre of a source pixel. The floor picks the left
            // or upper neighbour and the fraction weighs the next one: u = 2.25 takes 0.75 of
            // column 2 and 0.25 of column 3.
            int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            double fu = u - iu, fv = v - iv;
            double acc[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = iu + dx, sy = iv + dy;
                    // Neighbours outside the frame add nothing, so the next sprite on the sheet
                    // cannot bleed in and the edges fade out.
                    if (sx < 0 || sy < 0 || sx >= f.width || sy >= f.height) continue;
                    double wgt = (dx ? fu : 1 - fu) * (dy ? fv : 1 - fv);
                    const uint8_t* p = &src.rgba[(static_cast<size_t>(f.y + sy) * static_cast<size_t>(src.width) +
                                                  static_cast<size_t>(f.x + sx)) * 4];
                    double a = p[3] / 255.0 * wgt;
                    acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
                }
            // Skips pixels with no visible source, which would also divide by zero below.
            if (acc[3] <= 0) continue;
            // Dividing by the summed alpha undoes the weighting and gives back the plain colour;
            // the alpha itself goes to blend.
            Rgb c{static_cast<uint8_t>(std::lround(acc[0] / acc[3])), static_cast<uint8_t>(std::lround(acc[1] / acc[3])),
                  static_cast<uint8_t>(std::lround(acc[2] / acc[3]))};
            blend(x, y, c, acc[3]);
        }
    return true;
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Rgb c) {
    double len = std::hypot(x1 - x0, y1 - y0);
    // Two steps per pixel of length keep the dots overlapping: length 10 gives 20 steps and 21
    // dots. The minimum of 1 lets a line of zero length draw its dot without dividing by zero.
    int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
    }
}

void Canvas::dot(double cx, double cy, double radius, Rgb c) {
    // The extra pixel on each side leaves room for the soft edge.
    for (int y = static_cast<int>(std::floor(cy - radius - 1)); y <= static_cast<int>(std::ceil(cy + radius + 1)); ++y)
        for (int x = static_cast<int>(std::floor(cx - radius - 1)); x <= static_cast<int>(std::ceil(cx + radius + 1)); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage falls from 1 to 0 over one pixel around the radius: for radius 2 it is 1 at
            // distance 1.5, 0.5 at 2 and 0 at 2.5.
            blend(x, y, c, std::clamp(radius + 0.5 - d, 0.0, 1.0));
        }
}

// Each character takes 3 cells and a gap of 1, with no gap after the last: 3 characters at size 2
// are 2 * 11 = 22 wide. Empty text needs its own case, as the formula would give a negative width.
double Canvas::textWidth(const std::string& s, double size) { return s.empty() ? 0 : size * (4.0 * s.size() - 1); }

// (x, y) is the top-left corner of the text and `size` the side of one cell. Returns the width so
// that a caller can go on drawing after it.
double Canvas::text(const std::string& s, double x, double y, double size, Rgb c) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char* rows = glyphOf(s[i]);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                if (rows[r * 3 + k] == '1') {
                    // Character i starts 4 * i cells to the right: with x = 10 and size 2, column
                    // 2 of the second character starts at 10 + 2 * 6 = 22.
                    double gx = x + size * (4.0 * static_cast<double>(i) + k), gy = y + size * r;
                    fill(gx, gy, gx + size, gy + size, c);
                }
    }
    return textWidth(s, size);
}

}  // namespace reeflevels
