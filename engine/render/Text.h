// Text as pictures: a string set in a TrueType font with an optional outline and
// shadow, rasterised into an Image (and from there a Texture that a sprite or a
// text node shows). The rasteriser is a backend (sdl/ uses SDL2_ttf); without
// one, text comes out empty with one log line.
//
// Bitmap-font labels need nothing here: their glyphs are quads from the font's
// page textures, drawn with Renderer::drawQuad and batched per page.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

enum class TextAlign { left, center, right };

struct TextStyle {
    std::string fontFile;          // resource name, e.g. "fonts/Comfortaa-Bold.ttf"
    float size = 24;               // in points (design space)
    Color4B color{255, 255, 255, 255};
    int outlineWidth = 0;          // points; 0: none
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Vec2 shadowOffset{2, -2};      // design points, y up
    Color4B shadowColor{0, 0, 0, 255};
    float wrapWidth = 0;           // 0: break at '\n' only
    TextAlign align = TextAlign::left;
};

// The picture of a text with where the text's own box lies in it: outline and
// shadow widen the picture, and layout measures against the plain text.
struct TextPicture {
    Image image;
    Rect textRect;  // pixels, origin top-left
};

// What a text backend provides.
class TextRasterizer {
 public:
    virtual ~TextRasterizer() = default;
    // False (logged once per font) when the font cannot be opened or the text not set.
    virtual bool rasterize(const std::string& utf8, const TextStyle& style, TextPicture& out) = 0;
    // The size of the text's box (textRect) where it is known without setting the text;
    // nullopt: only rasterising tells. Zero when the text cannot be set.
    virtual std::optional<Size> measure(const std::string& /*utf8*/, const TextStyle& /*style*/) { return std::nullopt; }
};

// The one text backend in use; takes ownership. Null restores the empty one.
void setTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer);
TextRasterizer& textRasterizer();

// Pictures of texts, each rasterised once and shared by every label that shows the same
// text in the same style. Null when the text cannot be set. Pictures no label holds any
// more are dropped now and then; a new backend starts afresh.
struct CachedText {
    RefPtr<Texture> texture;
    Rect textRect;
};
const CachedText* cachedText(const std::string& utf8, const TextStyle& style);
// The size of the text's box, from the backend's measure or else from the cached picture.
Size measureText(const std::string& utf8, const TextStyle& style);
// How many texts were rasterised through the cache since the process began.
int textsRasterized();

// The text as a new texture (one reference, the caller's), or null when it could not be set.
Texture* createTextTexture(const std::string& utf8, const TextStyle& style);

}  // namespace eng
