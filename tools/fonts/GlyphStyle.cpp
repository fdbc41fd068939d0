/*
 * Paints the coverage of one glyph as a coloured picture with optional outline and shadow.
 * paintGlyph copies the coverage into a padded layer, grows it into the outline, blurs and shifts
 * that into the shadow, then stacks shadow, outline and fill pixel by pixel and trims the result.
 * The layers share one canvas size, so the same (x, y) means the same spot in each of them. No
 * state is kept between glyphs.
 */
#include "tools/fonts/GlyphStyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fonts {

namespace {

// Reads the high digit first and accepts both cases: "1f" gives 1 * 16 + 15 = 31.
std::optional<int> hexByte(std::string_view two) {
    int value = 0;
    for (char c : two) {
        int digit = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// A single-channel layer of floats in [0, 1], the size of the glyph's canvas.
struct Layer {
    int width = 0, height = 0;
    std::vector<float> v;
    Layer(int w, int h) : width(w), height(h), v(static_cast<std::size_t>(w) * h, 0.0f) {}
    // Not bounds-checked, unlike get(); the caller must stay inside the layer.
    float& at(int x, int y) { return v[static_cast<std::size_t>(y) * width + x]; }
    float get(int x, int y) const {
        // Everything outside counts as empty, which lets dilate, blur and the shadow shift sample
        // past the edges.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return v[static_cast<std::size_t>(y) * width + x];
    }
};

// Grows the coverage by `radius` pixels with an antialiased edge.
Layer dilate(const Layer& in, float radius) {
    Layer out(in.width, in.height);
    // A source pixel counts only while it is nearer than radius + 0.5, so nothing beyond this
    // reach matters. For radius 2 the weight is 1 at distance 1.5, 0.5 at 2 and 0 at 2.5.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float best = 0;
            for (int dy = -reach; dy <= reach && best < 1.0f; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float c = in.get(x + dx, y + dy);
                    // The weight is at most 1, so a coverage not above `best` cannot improve it,
                    // and the costly hypot is skipped.
                    if (c <= best) continue;
                    const float w = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                    best = std::max(best, c * w);
                }
            out.at(x, y) = best;
        }
    return out;
}

// Two box passes each way: close enough to a gaussian for a soft shadow.
Layer blur(Layer layer, int radius) {
    if (radius <= 0) return layer;
    // The divisor stays the full window even at the border, where missing pixels count as 0, so
    // the canvas needs enough padding for the blur to fade out.
    const float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        // The horizontal result needs its own layer; in place, already blurred pixels would enter
        // their neighbours' sums. The vertical step can write back to `layer` because it reads
        // only `h`.
        Layer h(layer.width, layer.height);
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) sum += layer.get(x + k, y);
                h.at(x, y) = sum * norm;
            }
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) sum += h.get(x, y + k);
                layer.at(x, y) = sum * norm;
            }
    }
    return layer;
}

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

// Coverage scales only the alpha; the colour channels stay unweighted, as over() expects.
Colour toColour(Rgba c, float alpha) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f * alpha}; }

// Straight-alpha "source over destination".
Colour over(Colour src, Colour dst) {
    const float a = src.a + dst.a * (1 - src.a);
    // With nothing visible in either colour the division below would be by zero.
    if (a <= 0) return {};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// Clamped before the cast, since a value slightly above 1 could otherwise wrap to a dark byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Works in float so that a falling channel cannot wrap: from 255 to 0 at t = 0.25 gives 191.
Rgba lerp(Rgba a, Rgba b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (float(y) - float(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

std::optional<Rgba> parseColour(std::string_view text) {
    // The size is tested first, so text[0] is never read from an empty text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    int parts[4] = {0, 0, 0, 255};
    // Runs three times for 7 characters and four times for 9. With three pairs the alpha keeps its
    // preset 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        auto byte = hexByte(text.substr(1 + i * 2, 2));
        if (!byte) return std::nullopt;
        parts[i] = *byte;
    }
    auto b = [](int v) { return static_cast<std::uint8_t>(v); };
    return Rgba{b(parts[0]), b(parts[1]), b(parts[2]), b(parts[3])};
}

// Rounds up so that a fractional width gets a whole pixel: 1.5 needs 2.
int outlineMargin(const GlyphStyle& style) { return static_cast<int>(std::ceil(style.outlineWidth)); }

StyledGlyph paintGlyph(char32_t codepoint, const GlyphRaster& raster, const GlyphStyle& style, int base) {
    StyledGlyph glyph;
    glyph.codepoint = codepoint;
    // Set before the blank test, so a space also gets its advance and the extra spacing.
    glyph.xadvance = static_cast<int>(std::lround(raster.advance)) + style.spacing;
    if (raster.width <= 0 || raster.height <= 0) return glyph;

    const bool hasShadow = style.shadow.a > 0;
    // One pixel more than the outline for its soft edge, twice the blur radius because blur() runs
    // two passes, and the larger shadow shift. Outline 2, blur 3 and shift (4, -1) give 2 + 1 + 6
    // + 4 = 13.
    const int pad = outlineMargin(style) + 1 +
                    (hasShadow ? style.shadowBlur * 2 + std::max(std::abs(style.shadowDx), std::abs(style.shadowDy)) : 0);
    const int w = raster.width + 2 * pad, h = raster.height + 2 * pad;

    Layer fill(w, h);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            fill.at(x + pad, y + pad) = raster.coverage[static_cast<std::size_t>(y) * raster.width + x] / 255.0f;
    const bool hasOutline = style.outlineWidth > 0 && style.outline.a > 0;
    // Without an outline this is the plain fill, so the shadow below always has a silhouette to
    // start from.
    const Layer outline = hasOutline ? dilate(fill, style.outlineWidth) : fill;
    Layer shadow(w, h);
    if (hasShadow) {
        const Layer soft = blur(outline, style.shadowBlur);
        // Reading from (x - dx, y - dy) moves the shadow by (+dx, +dy).
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) shadow.at(x, y) = soft.get(x - style.shadowDx, y - style.shadowDy);
    }

    // The canvas's top row sits this far below the top of the line; the gradient runs from the
    // line's top to its baseline, the same for every glyph.
    const int canvasTop = base + raster.top - pad;
    assets::Picture picture(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows below the baseline clamp to 1 and take the bottom colour. The lower limit of 1
        // keeps a zero base from dividing by zero.
        const float t = std::clamp(float(canvasTop + y) / float(std::max(base, 1)), 0.0f, 1.0f);
        const Rgba fillColour = lerp(style.fillTop, style.fillBottom, t);
        for (int x = 0; x < w; ++x) {
            // Stacked from the bottom up: shadow, then outline, then fill.
            Colour c = toColour(style.shadow, hasShadow ? shadow.get(x, y) : 0.0f);
            if (hasOutline) c = over(toColour(style.outline, outline.get(x, y)), c);
            c = over(toColour(fillColour, fill.get(x, y)), c);
            std::uint8_t* px = picture.at(x, y);
            const std::uint8_t alpha = toByte(c.a);
            // Pixels whose alpha rounds to 0 get black colour bytes, so no leftover colour is
            // stored where nothing shows.
            px[0] = alpha ? toByte(c.r) : 0;
            px[1] = alpha ? toByte(c.g) : 0;
            px[2] = alpha ? toByte(c.b) : 0;
            px[3] = alpha;
        }
    }

    // Trim the transparent border so the page stays small.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.at(x, y)[3] > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX is still -1 when no pixel is visible; the glyph then keeps its advance but has no
    // picture.
    if (maxX < 0) return glyph;
    assets::Picture trimmed(maxX - minX + 1, maxY - minY + 1);
    for (int y = 0; y < trimmed.height; ++y)
        for (int x = 0; x < trimmed.width; ++x) std::copy_n(picture.at(minX + x, minY + y), 4, trimmed.at(x, y));
    glyph.picture = std::move(trimmed);
    // Takes the padding back out and adds the columns trimmed on the left: left 1, pad 13 and minX
    // 10 give -2.
    glyph.xoffset = raster.left - pad + minX;
    glyph.yoffset = canvasTop + minY;
    return glyph;
}

}  // namespace fonts
