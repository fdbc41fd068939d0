// A bitmap font in the AngelCode text format: one PNG page holding the painted glyphs and a
// ".fnt" file that places them. Made from a TrueType font, a set of characters and a style.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/Picture.h"
#include "tools/fonts/GlyphStyle.h"
#include "tools/fonts/TrueTypeFont.h"

namespace fonts {

// x, y from the page's top-left; offsets from the pen and the top of the line; all in pixels.
struct FontGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct KerningPair {
    char32_t first = 0, second = 0;
    int amount = 0;
};

struct BitmapFont {
    std::string face;
    int size = 0;
    int outline = 0;
    int lineHeight = 0;
    int base = 0;
    std::string pageFile;          // as written in the ".fnt": relative to the ".fnt" file's folder
    assets::Picture page;
    std::vector<FontGlyph> glyphs; // by codepoint
    std::vector<KerningPair> kernings;
};

// The codepoints of UTF-8 text, sorted, each once; nothing when the text is not valid UTF-8.
std::optional<std::vector<char32_t>> codepointsOf(std::string_view utf8);

// Nothing, with the reason in `error`, when the set is empty, the font lacks one of the characters,
// or the glyphs do not fit one 4096 × 4096 page. The same inputs always give the same font.
std::optional<BitmapFont> makeBitmapFont(const TrueTypeFont& font, const std::vector<char32_t>& codepoints,
                                         const GlyphStyle& style, const std::string& pageFile, std::string& error);

// The ".fnt" text: info, common, page, chars with one char line each, kernings when there are any.
std::string formatFnt(const BitmapFont& font);

// Writes `fntPath` and the page beside it under `font.pageFile`; both replace old files whole.
bool writeBitmapFont(const BitmapFont& font, const std::string& fntPath, std::string& error);

}  // namespace fonts
