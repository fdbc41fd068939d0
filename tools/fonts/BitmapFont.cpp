/*
 * Turns a set of characters of a TrueType font into one packed page picture and the text that
 * describes it. makeBitmapFont rasterizes and styles the glyphs, packs the non-blank ones, copies
 * them to the page and collects kerning; its BitmapFont then goes to writeBitmapFont, which saves
 * the page and the output of formatFnt. Codepoints are sorted and unique throughout, so glyph and
 * kerning order do not depend on the order the caller gave. Failures come back as an empty
 * optional or false, and outside codepointsOf with a reason in `error`.
 */
#include "tools/fonts/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "tools/assets/ShelfPacker.h"
#include "tools/assets/WriteFile.h"

namespace fs = std::filesystem;

namespace fonts {

namespace {

// Names a codepoint for error messages; only printable ASCII after the space is also shown as
// itself, so 0x41 gives "U+41 'A'" and 0xE9 just "U+E9".
std::string describe(char32_t cp) {
    std::ostringstream s;
    s << "U+" << std::hex << std::uppercase << static_cast<unsigned>(cp);
    if (cp >= 0x21 && cp < 0x7f) s << " '" << static_cast<char>(cp) << "'";
    return s.str();
}

}  // namespace

std::optional<std::vector<char32_t>> codepointsOf(std::string_view utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
        // i + extra is the index of the character's last byte, so text cut off in mid-character is
        // refused before the loop below reads past the end.
        if (extra < 0 || i + extra >= utf8.size()) return std::nullopt;
        // The mask keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for one, two or three
        // extra bytes. For C3 A9, 0xC3 & 0x1f is 3, and (3 << 6) | 0x29 gives 0xE9.
        char32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c >> 6) != 0x2) return std::nullopt;
            cp = (cp << 6) | (c & 0x3f);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::optional<BitmapFont> makeBitmapFont(const TrueTypeFont& font, const std::vector<char32_t>& codepoints,
                                         const GlyphStyle& style, const std::string& pageFile, std::string& error) {
    // Sorted and deduplicated again because callers may pass a list that did not come from
    // codepointsOf; a repeated character would give two char lines with one id.
    std::vector<char32_t> chars = codepoints;
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    if (chars.empty()) {
        error = font.name() + ": no characters asked for";
        return std::nullopt;
    }
    const LineMetrics m = font.metrics(style.pixelHeight);
    const int margin = outlineMargin(style);
    BitmapFont out;
    out.face = font.name();
    out.size = static_cast<int>(std::lround(style.pixelHeight));
    out.outline = margin;
    out.base = static_cast<int>(std::lround(m.ascent)) + margin;
    // The descent is negative, so subtracting it adds to the height. With ascent 30.4, descent
    // -9.6, no gap and a margin of 2, the line height is 40 + 4 = 44 and the base 30 + 2 = 32.
    out.lineHeight = static_cast<int>(std::lround(m.ascent - m.descent + m.lineGap)) + 2 * margin;
    out.pageFile = pageFile;

    std::vector<StyledGlyph> painted;
    std::vector<assets::FrameSize> sizes;
    for (char32_t cp : chars) {
        // A space is accepted even when the font has no glyph for it; another missing character
        // fails the whole font, and the lowest such codepoint is the one named.
        if (cp != U' ' && !font.hasGlyph(cp)) {
            error = font.name() + ": has no glyph for " + describe(cp);
            return std::nullopt;
        }
        painted.push_back(paintGlyph(cp, font.rasterize(cp, m.scale), style, out.base));
        const assets::Picture& p = painted.back().picture;
        // Blank glyphs are kept out of the packing but stay in `painted`, so they still get a char
        // line with their advance.
        if (p.width > 0) sizes.push_back({std::to_string(static_cast<unsigned>(cp)), p.width, p.height});
    }
    if (sizes.empty()) {
        error = font.name() + ": every character asked for is blank";
        return std::nullopt;
    }
    auto layout = assets::packFrames(sizes);
    if (!layout) {
        error = font.name() + ": the glyphs do not fit one page";
        return std::nullopt;
    }
    out.page = assets::Picture(layout->width, layout->height);
    for (const StyledGlyph& g : painted) {
        FontGlyph fg{g.codepoint, 0, 0, g.picture.width, g.picture.height, g.xoffset, g.yoffset, g.xadvance};
        const std::string name = std::to_string(static_cast<unsigned>(g.codepoint));
        // Frames are matched by name, the codepoint in decimal, so the order in which the packer
        // returns them does not matter. A blank glyph finds no frame and keeps x and y at 0.
        auto place = std::find_if(layout->frames.begin(), layout->frames.end(),
                                  [&](const assets::FramePlace& f) { return f.name == name; });
        if (place != layout->frames.end()) {
            fg.x = place->x;
            fg.y = place->y;
            assets::blit(g.picture, out.page, place->x, place->y);
        }
        out.glyphs.push_back(fg);
    }
    // Kerning depends on the order of the pair, so both (a, b) and (b, a) are asked for, n * n
    // lookups for n characters. Amounts that round to 0 pixels are left out.
    for (char32_t a : chars)
        for (char32_t b : chars) {
            const int amount = static_cast<int>(std::lround(font.kerning(a, b, m.scale)));
            if (amount != 0) out.kernings.push_back({a, b, amount});
        }
    return out;
}

std::string formatFnt(const BitmapFont& font) {
    std::ostringstream s;
    s << "info face=\"" << font.face << "\" size=" << font.size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
      << assets::kFramePadding << "," << assets::kFramePadding << " outline=" << font.outline << "\n";
    s << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << font.page.width
      << " scaleH=" << font.page.height << " pages=1 packed=0\n";
    s << "page id=0 file=\"" << font.pageFile << "\"\n";
    s << "chars count=" << font.glyphs.size() << "\n";
    for (const FontGlyph& g : font.glyphs)
        s << "char id=" << static_cast<unsigned>(g.id) << " x=" << g.x << " y=" << g.y << " width=" << g.width
          << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
          << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    if (!font.kernings.empty()) {
        s << "kernings count=" << font.kernings.size() << "\n";
        for (const KerningPair& k : font.kernings)
            s << "kerning first=" << static_cast<unsigned>(k.first) << " second=" << static_cast<unsigned>(k.second)
              << " amount=" << k.amount << "\n";
    }
    return s.str();
}

bool writeBitmapFont(const BitmapFont& font, const std::string& fntPath, std::string& error) {
    const fs::path fnt(fntPath);
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, saving the page below
    // fails and reports it.
    if (fnt.has_parent_path()) fs::create_directories(fnt.parent_path(), ec);
    const fs::path page = fnt.parent_path() / font.pageFile;
    // The page goes first, so a failure here leaves the old ".fnt" untouched.
    if (!assets::savePng(page.string(), font.page, error)) return false;
    return assets::writeFile(fnt.string(), formatFnt(font), "font file", error);
}

}  // namespace fonts
