// A text in a TrueType font, with an optional outline and shadow. The picture
// comes from the text backend (render/Text.h), shared by labels alike and made
// when first drawn after the text or its style changes; the widget's size is the
// plain text's box, known at once, so outline and shadow do not change the
// layout. Without a backend or a font the text is empty (0 × 0).
#pragma once

#include <string>

#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/ui/Widget.h"

namespace eng {

class Text : public Widget {
 public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float size);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return m_style.fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.size; }
    // The letters' colour; the node colour tints the whole picture on top of it.
    void setTextColor(Color4B color);
    void enableOutline(Color4B color, int width = 1);
    void enableShadow(Color4B color = {0, 0, 0, 255}, Vec2 offset = {2, -2});
    void disableEffects();
    // Lines break at this width (0: only at '\n').
    void setMaxLineWidth(float width);
    void setTextHorizontalAlignment(TextAlign align);
    const TextStyle& getStyle() const { return m_style; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    void refresh();

    std::string m_text;
    TextStyle m_style;
    RefPtr<Texture> m_texture;
    Rect m_textRect;  // the plain text's box in the picture, pixels from the top-left
    bool m_pictureDue = false;  // set when first drawn
};

}  // namespace eng
