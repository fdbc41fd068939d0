// How the glyphs of a bitmap font are painted: a fill (a vertical gradient from the top of the
// line to the baseline), an outline of a given width around it and a soft drop shadow under both.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/assets/Picture.h"
#include "tools/fonts/TrueTypeFont.h"

namespace fonts {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Rgba> parseColour(std::string_view text);

struct GlyphStyle {
    float pixelHeight = 40;           // ascent to descent, in pixels
    Rgba fillTop{255, 255, 255, 255};
    Rgba fillBottom{255, 255, 255, 255};
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0;           // pixels; 0 for none
    Rgba shadow{0, 0, 0, 0};          // alpha 0 for none
    int shadowDx = 0, shadowDy = 0;   // pixels, y down
    int shadowBlur = 0;               // radius in pixels
    int spacing = 0;                  // added to every advance
};

// One painted glyph. (xoffset, yoffset) place the picture's top-left relative to the pen and the
// top of the line; blank glyphs have an empty picture.
struct StyledGlyph {
    char32_t codepoint = 0;
    assets::Picture picture;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
};

// Room the outline takes above the ascent; the line's base is this plus the ascent.
int outlineMargin(const GlyphStyle& style);

// Paints `raster` (from TrueTypeFont::rasterize) with the style; `base` is the baseline's distance
// from the top of the line. Fully transparent borders are trimmed.
StyledGlyph paintGlyph(char32_t codepoint, const GlyphRaster& raster, const GlyphStyle& style, int base);

}  // namespace fonts
