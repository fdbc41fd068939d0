/*
 * Turns a string into positioned glyph boxes and draws them as textured quads. Changing the font
 * or the string reruns layout(), which fills m_placed and sets the widget's size; draw() reads
 * those boxes back without decoding the text again. Boxes keep page numbers rather than textures,
 * which draw() looks up in the font.
 */
#include "engine/ui/BitmapText.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

BitmapText* BitmapText::create() { return createNode<BitmapText>(); }

BitmapText* BitmapText::create(const std::string& text, const std::string& fntFile) {
    BitmapText* t = create();
    if (!t) return nullptr;
    t->m_text = text;
    t->setFntFile(fntFile);
    return t;
}

void BitmapText::setFntFile(const std::string& fntFile) {
    m_font = BitmapFont::load(fntFile);
    layout();
}

void BitmapText::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    layout();
}

void BitmapText::layout() {
    m_placed.clear();
    if (!m_font) {
        adaptSize({});
        return;
    }
    static std::set<std::pair<std::string, char32_t>> reported;
    std::u32string codes = decodeUtf8(m_text);
    float lineHeight = m_font->lineHeight();
    int lines = 1;
    float pen = 0, widest = 0;
    char32_t previous = 0;
    // Laid out from the top line down; moved up into node space once the height is known.
    for (char32_t c : codes) {
        if (c == U'\n') {
            widest = std::max(widest, pen);
            pen = 0;
            previous = 0;
            ++lines;
            continue;
        }
        const BitmapGlyph* g = m_font->glyph(c);
        if (!g) {
            if (reported.insert({m_font->origin(), c}).second)
                log("bitmap font %s has no glyph %u", m_font->origin().c_str(), static_cast<unsigned>(c));
            // pen and previous stay as they were, so the glyphs on both sides are kerned as
            // neighbours.
            continue;
        }
        pen += m_font->kerning(previous, c);
        float top = -(lines - 1) * lineHeight - g->offset.y;
        m_placed.push_back({{pen + g->offset.x, top - g->rect.size.height, g->rect.size.width, g->rect.size.height},
                            g->rect, g->page});
        pen += g->advance;
        previous = c;
    }
    widest = std::max(widest, pen);
    float height = lines * lineHeight;
    for (Placed& p : m_placed) p.box.origin.y += height;
    adaptSize({widest, height});
}

void BitmapText::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_font) return;
    Color3B c = getDisplayedColor();
    Quad q;
    q.tint = {c.r, c.g, c.b, getDisplayedOpacity()};
    for (const Placed& p : m_placed) {
        q.texture = m_font->page(p.page);
        // A glyph with no area, such as a space, has done its work in layout() by moving the pen.
        if (!q.texture || p.box.size.width <= 0 || p.box.size.height <= 0) continue;
        q.source = p.source;
        q.size = p.box.size;
        q.transform = nodeToWorld * Affine{1, 0, 0, 1, p.box.minX(), p.box.minY()};
        renderer.drawQuad(q);
    }
}

}  // namespace eng
