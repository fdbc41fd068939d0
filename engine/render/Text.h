// Text as pictures: a string set in a TrueType font with an optional outline and
// shadow, rasterised into an Image (and from there a Texture that a sprite or a
// text node shows). The rasteriser is a backend (sdl/ uses SDL2_ttf); without
// one, text comes out empty with one log line.
//
// Bitmap-font labels need nothing here: their glyphs are quads from the font's
// page textures, drawn with Renderer::drawQuad and batched per page.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace eng {

class Texture;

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
};

// The one text backend in use; takes ownership. Null restores the empty one.
void setTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer);
TextRasterizer& textRasterizer();

// The text as a new texture (one reference, the caller's), or null when it could not be set.
Texture* createTextTexture(const std::string& utf8, const TextStyle& style);

}  // namespace eng
