// A TrueType font file held in memory, and its glyphs as 8-bit coverage through stb_truetype.
// Lives as long as its owner holds the pointer; glyph rasters are plain values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fonts {

// Pixel metrics of the font at one scale; ascent is above the baseline, descent below (negative).
struct LineMetrics {
    float scale = 0;
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
};

// Coverage of one glyph, rows from the top; (left, top) is its top-left corner relative to the pen
// on the baseline (top is negative above the baseline). A blank glyph (space) has no pixels.
struct GlyphRaster {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0;
    std::vector<std::uint8_t> coverage;
};

class TrueTypeFont {
public:
    // Nothing, with the reason naming the file, when it cannot be read or is not a TrueType font.
    static std::unique_ptr<TrueTypeFont> load(const std::string& path, std::string& error);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // The file's stem ("Comfortaa-Bold"), used as the face name.
    const std::string& name() const { return m_name; }
    // Scaled so that ascent minus descent spans `pixelHeight`.
    LineMetrics metrics(float pixelHeight) const;
    bool hasGlyph(char32_t codepoint) const;
    GlyphRaster rasterize(char32_t codepoint, float scale) const;
    // Kerning between two glyphs at the scale, in pixels (0 when the font has none).
    float kerning(char32_t first, char32_t second, float scale) const;

private:
    struct Impl;
    explicit TrueTypeFont(std::unique_ptr<Impl> impl, std::string name);
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
};

}  // namespace fonts
