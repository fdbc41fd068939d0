// Bitmap fonts in the AngelCode text format (".fnt"): a `common` line with the
// line height, `page` lines naming the page pictures (beside the font file),
// one `char` line per glyph (its rectangle in a page, its offsets and advance)
// and optional `kerning` lines. Fonts are read once and shared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace eng {

struct BitmapGlyph {
    Rect rect;          // in its page, pixels from the top-left
    Vec2 offset;        // from the pen position to the glyph's top-left, y down
    float advance = 0;  // pen movement after the glyph
    int page = 0;
};

class BitmapFont {
 public:
    // The font read from `file`, shared; null (logged with the file name) when it
    // is missing or unusable. Glyphs outside their page are dropped with a log line.
    static std::shared_ptr<const BitmapFont> load(const std::string& file);
    // Parses the text of a font file; pages are given as loaded textures by the caller
    // (null when a page is missing). Null (logged with `origin`) when it is unusable.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, const std::string& origin,
                                             std::vector<std::string>* pageFiles = nullptr);
    // Forgets the shared fonts (tests, reloading assets).
    static void clearCache();

    float lineHeight() const { return m_lineHeight; }
    float base() const { return m_base; }
    const BitmapGlyph* glyph(char32_t code) const;
    float kerning(char32_t first, char32_t second) const;
    Texture* page(int index) const;
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    void setPage(int index, Texture* texture);
    const std::string& origin() const { return m_origin; }

 private:
    std::string m_origin;
    float m_lineHeight = 0, m_base = 0;
    std::map<char32_t, BitmapGlyph> m_glyphs;
    std::map<std::pair<char32_t, char32_t>, float> m_kerning;
    std::vector<RefPtr<Texture>> m_pages;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace eng
