/*
 * Loads a font file into memory and answers questions about it through stb_truetype. load() must
 * succeed before anything else can be called, as it alone makes an object. metrics() turns a pixel
 * height into the scale that rasterize() and kerning() take, so glyphs and line measures agree
 * only when that same scale is passed on.
 */
#include "tools/fonts/TrueTypeFont.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace fonts {

// `info` points into `bytes`, so the bytes must not change or be freed while the font is in use.
struct TrueTypeFont::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl, std::string name)
    : m_impl(std::move(impl)), m_name(std::move(name)) {}

// Defined here because deleting the Impl needs its full type, which the header only declares.
TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open font";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (impl->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    // Uses new directly because make_unique cannot reach the private constructor.
    return std::unique_ptr<TrueTypeFont>(
        new TrueTypeFont(std::move(impl), std::filesystem::path(path).stem().string()));
}

LineMetrics TrueTypeFont::metrics(float pixelHeight) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &ascent, &descent, &lineGap);
    LineMetrics m;
    m.scale = stbtt_ScaleForPixelHeight(&m_impl->info, pixelHeight);
    // The library reports font units; multiplying by the scale gives pixels.
    m.ascent = ascent * m.scale;
    m.descent = descent * m.scale;
    m.lineGap = lineGap * m.scale;
    return m;
}

bool TrueTypeFont::hasGlyph(char32_t codepoint) const {
    // Index 0 is the font's "missing glyph" entry.
    return stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint)) != 0;
}

GlyphRaster TrueTypeFont::rasterize(char32_t codepoint, float scale) const {
    const int cp = static_cast<int>(codepoint);
    GlyphRaster g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&m_impl->info, cp, &advance, &bearing);
    // Set before the empty-box test, so a blank glyph still moves the pen.
    g.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&m_impl->info, cp, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return g;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    g.top = y0;
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
    // The stride equals the width, so rows follow each other without gaps, as paintGlyph expects.
    stbtt_MakeCodepointBitmap(&m_impl->info, g.coverage.data(), g.width, g.height, g.width, scale, scale, cp);
    return g;
}

float TrueTypeFont::kerning(char32_t first, char32_t second, float scale) const {
    return stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(first), static_cast<int>(second)) * scale;
}

}  // namespace fonts
