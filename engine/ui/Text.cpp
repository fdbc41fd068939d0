/*
 * Keeps a string and a style, and turns them into a cached picture on the first draw after a
 * change. The setters store their value and call refresh, which drops the old picture and measures
 * the new text. Then draw fetches the picture once and places it so that the text's box, not the
 * picture's edge, lines up with the widget.
 */
#include "engine/ui/Text.h"

#include "engine/render/Renderer.h"

namespace eng {

Text* Text::create() { return createNode<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontFile, float size) {
    Text* t = create();
    if (!t) return nullptr;
    // The fields are written directly so that refresh measures once rather than after each setter.
    t->m_text = text;
    t->m_style.fontFile = fontFile;
    t->m_style.size = size;
    t->refresh();
    return t;
}

void Text::setString(const std::string& text) {
    // Setting the same text again keeps the current picture and skips measuring.
    if (text == m_text) return;
    m_text = text;
    refresh();
}

void Text::setFontName(const std::string& fontFile) {
    m_style.fontFile = fontFile;
    refresh();
}

void Text::setFontSize(float size) {
    m_style.size = size;
    refresh();
}

void Text::setTextColor(Color4B color) {
    m_style.color = color;
    refresh();
}

void Text::enableOutline(Color4B color, int width) {
    m_style.outlineColor = color;
    m_style.outlineWidth = width;
    refresh();
}

void Text::enableShadow(Color4B color, Vec2 offset) {
    m_style.shadow = true;
    m_style.shadowColor = color;
    m_style.shadowOffset = offset;
    refresh();
}

void Text::disableEffects() {
    // A width of 0 stands for no outline.
    m_style.outlineWidth = 0;
    m_style.shadow = false;
    refresh();
}

void Text::setMaxLineWidth(float width) {
    m_style.wrapWidth = width;
    refresh();
}

void Text::setTextHorizontalAlignment(TextAlign align) {
    m_style.align = align;
    refresh();
}

// The size is set at once, as screens lay out by it; the picture waits for the first draw.
void Text::refresh() {
    // The old picture goes at once, so stale text can't be drawn if the new one turns out empty.
    m_texture.reset(nullptr);
    m_textRect = {};
    bool settable = !m_text.empty() && !m_style.fontFile.empty();  // a title may get its font after its text
    m_pictureDue = settable;
    adaptSize(settable ? measureText(m_text, m_style) : Size{});
}

void Text::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (m_pictureDue) {
        // Cleared before the lookup, so a text that yields no picture isn't requested again every
        // frame, only after the next refresh.
        m_pictureDue = false;
        if (const CachedText* text = cachedText(m_text, m_style)) {
            m_texture = text->texture;
            m_textRect = text->textRect;
        }
    }
    if (!m_texture) return;
    Color3B c = getDisplayedColor();
    Size picture = m_texture->getContentSize();
    // The picture extends past the text's box by the outline and shadow.
    Vec2 offset{-m_textRect.minX(), -(picture.height - m_textRect.maxY())};
    Quad q;
    q.texture = m_texture.get();
    q.source = {0, 0, picture.width, picture.height};
    // Drawn at the picture's own size: an explicit widget size doesn't stretch the letters.
    q.size = picture;
    // The text box is measured from the picture's top, the node from its bottom. For a picture 40
    // high with a text box starting at x = 3 and ending 34 down, the offset is (-3, -6).
    q.transform = nodeToWorld * Affine{1, 0, 0, 1, offset.x, offset.y};
    q.tint = {c.r, c.g, c.b, getDisplayedOpacity()};
    renderer.drawQuad(q);
}

}  // namespace eng
