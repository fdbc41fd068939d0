/*
 * Turns a styled string into a picture on the CPU: SDL_ttf renders the glyphs, and only their
 * alpha is kept and composed into shadow, outline and fill. measure() sizes a single unwrapped
 * line without rendering it, while rasterize() builds the whole picture; both get their font from
 * open(), which caches one per file and rounded size and takes the file's bytes from typeface(). A
 * cached font carries its outline and alignment settings from one call to the next, so each method
 * sets what it depends on first.
 */
#include "engine/render/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Coverage (0 … 255) of a text layer, cut from an SDL_ttf surface.
struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<size_t>(y) * width + x];
    }
};

// Takes over the surface and frees it on success and failure alike; a null one, from a failed
// render, gives false, so a render call can be passed straight in.
bool coverageOf(SDL_Surface* rendered, Coverage& out) {
    if (!rendered) return false;
    // In ARGB8888 the alpha is the top byte of each 32-bit value, whatever format came in; the
    // shift by 24 below relies on it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    SDL_LockSurface(argb);
    for (int y = 0; y < out.height; ++y) {
        // The pitch counts bytes and may exceed width * 4, so the row is found in bytes before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < out.width; ++x) out.alpha[static_cast<size_t>(y) * out.width + x] = row[x] >> 24;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

// Straight-alpha "over": one coloured coverage layer onto the picture.
void paint(Image& image, const Coverage& layer, int ox, int oy, Color4B color) {
    // Nothing is clipped against the picture: the caller must choose ox and oy so that the layer
    // lies wholly inside it.
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) {
            // Coverage is scaled by the colour's own alpha, rounding down: 128 at alpha 128 gives
            // 16384 / 255 = 64.
            int a = layer.at(x, y) * color.a / 255;
            if (!a) continue;
            uint8_t* p = &image.rgba[(static_cast<size_t>(y + oy) * image.width + (x + ox)) * 4];
            int da = p[3];
            int outA = a + da * (255 - a) / 255;
            if (!outA) continue;
            const uint8_t src[3] = {color.r, color.g, color.b};
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((src[i] * a + p[i] * da * (255 - a) / 255) / outA);
            p[3] = static_cast<uint8_t>(outA);
        }
}

class SdlText : public TextRasterizer {
 public:
    ~SdlText() override {
        // Fonts are closed while their bytes are still held, and before TTF_Quit() takes down the
        // library they belong to.
        for (auto& [key, font] : m_fonts)
            if (font.font) TTF_CloseFont(font.font);
        m_fonts.clear();
        TTF_Quit();
    }

    // One line as the wrapped renderer sets it: as wide as the text, at least a line skip high.
    std::optional<Size> measure(const std::string& utf8, const TextStyle& style) override {
        if (style.wrapWidth > 0 || utf8.find('\n') != std::string::npos) return std::nullopt;
        if (utf8.empty()) return Size{};
        // The size is rounded to whole units and kept at 1 or more: 12.5 opens 13, 0.3 opens 1.
        // rasterize() must round the same way, or the two would use different fonts.
        TTF_Font* font = open(style.fontFile, std::max(1, static_cast<int>(std::lround(style.size))));
        if (!font) return Size{};
        if (TTF_GetFontOutline(font) != 0) TTF_SetFontOutline(font, 0);  // which empties the font's glyph cache
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0 || w <= 0) return std::nullopt;
        return Size{static_cast<float>(w), static_cast<float>(std::max(h, TTF_FontLineSkip(font)))};
    }

    bool rasterize(const std::string& utf8, const TextStyle& style, TextPicture& out) override {
        out = {};
        if (utf8.empty()) return false;
        TTF_Font* font = open(style.fontFile, std::max(1, static_cast<int>(std::lround(style.size))));
        if (!font) return false;
        // Set on every call, because styles with other alignments share the same cached font.
        TTF_SetFontWrappedAlign(font, style.align == TextAlign::center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == TextAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
        // With 0, lines break only at newlines. Negative widths are raised to 0 first, since
        // casting a value such as -5.0 to an unsigned type is undefined.
        Uint32 wrap = static_cast<Uint32>(std::max(0.0f, style.wrapWidth));
        const SDL_Color white{255, 255, 255, 255};

        Coverage fill, outline;
        TTF_SetFontOutline(font, 0);
        if (!coverageOf(TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, wrap), fill)) {
            log("text in %s: %s", style.fontFile.c_str(), TTF_GetError());
            return false;
        }
        int ow = std::max(0, style.outlineWidth);
        if (ow > 0) {
            TTF_SetFontOutline(font, ow);
            bool ok = coverageOf(TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, wrap), outline);
            TTF_SetFontOutline(font, 0);
            // A failed outline is not fatal: the text is still drawn, with its fill and any
            // shadow.
            if (!ok) ow = 0;
        }
        // The outlined shape, if any, is the text's silhouette; the fill sits ow inside it.
        const Coverage& shape = ow > 0 ? outline : fill;
        int sx = style.shadow ? static_cast<int>(std::lround(style.shadowOffset.x)) : 0;
        int sy = style.shadow ? -static_cast<int>(std::lround(style.shadowOffset.y)) : 0;  // y down in pixels
        // The picture is the union of the silhouette and its shifted copy. For a 100 × 20 shape
        // with sx = -2 and sy = -3, left and top are -2 and -3, the picture is 102 × 23, the
        // silhouette starts at (2, 3) and the shadow at (0, 0).
        int left = std::min(0, sx), top = std::min(0, sy);
        int right = std::max(shape.width, shape.width + sx), bottom = std::max(shape.height, shape.height + sy);
        out.image = Image(right - left, bottom - top);
        int bx = -left, by = -top;  // where the silhouette's corner lies
        if (style.shadow) paint(out.image, shape, bx + sx, by + sy, style.shadowColor);
        if (ow > 0) paint(out.image, outline, bx, by, style.outlineColor);
        paint(out.image, fill, bx + ow, by + ow, style.color);
        // Where the fill lies in the picture, so a caller can place the text without counting
        // outline or shadow.
        out.textRect = {static_cast<float>(bx + ow), static_cast<float>(by + ow), static_cast<float>(fill.width),
                        static_cast<float>(fill.height)};
        return true;
    }

 private:
    struct Font {
        std::shared_ptr<const std::string> bytes;  // SDL_ttf reads from them for as long as the font is open
        TTF_Font* font = nullptr;
    };

    TTF_Font* open(const std::string& file, int size) {
        auto key = std::make_pair(file, size);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end()) return it->second.font;
        // The entry is made before the font is tried, so a failure stays cached as null and is not
        // tried again.
        Font& f = m_fonts[key];
        f.bytes = typeface(file);
        if (f.bytes)
            f.font = TTF_OpenFontRW(SDL_RWFromConstMem(f.bytes->data(), static_cast<int>(f.bytes->size())), 1, size);
        if (!f.font && m_reported.insert(file).second)
            log("cannot open font %s: %s", file.c_str(), f.bytes ? TTF_GetError() : "missing file");
        return f.font;
    }

    // A typeface file is read once for all its sizes, and files of the same bytes share them.
    std::shared_ptr<const std::string> typeface(const std::string& file) {
        auto known = m_typefaces.find(file);
        if (known != m_typefaces.end()) return known->second;
        std::shared_ptr<const std::string> shared;
        auto bytes = Files::instance().read(file, readlimit::kTypeface);
        if (bytes && !bytes->empty()) {
            // Compared by content, so copies under different names end up sharing one buffer; null
            // entries are failed reads.
            for (const auto& [name, other] : m_typefaces)
                if (other && *other == *bytes) shared = other;
            if (!shared) shared = std::make_shared<const std::string>(std::move(*bytes));
        }
        return m_typefaces[file] = shared;
    }

    std::map<std::pair<std::string, int>, Font> m_fonts;  // a failed font is remembered as null
    std::map<std::string, std::shared_ptr<const std::string>> m_typefaces;
    std::set<std::string> m_reported;
};

}  // namespace

// The backend is made only after TTF_Init() succeeds, so the TTF_Quit() in its destructor has a
// matching start.
std::unique_ptr<TextRasterizer> createSdlText() {
    if (TTF_Init() != 0) {
        log("text: SDL2_ttf cannot start (%s)", TTF_GetError());
        return nullptr;
    }
    return std::make_unique<SdlText>();
}

}  // namespace eng
