// A text in a bitmap font: each glyph is a quad cut from the font's page
// pictures. Lines break at '\n' and stand one line height apart, left-aligned;
// the widget's size is the widest line's advance by the lines' height. Code
// points the font lacks are skipped (logged once per font and code point).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/BitmapFont.h"
#include "engine/ui/Widget.h"

namespace eng {

class BitmapText : public Widget {
 public:
    static BitmapText* create();
    // An unusable font gives an empty text (logged).
    static BitmapText* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const BitmapFont* getFont() const { return m_font.get(); }

    // One placed glyph, in node space (origin bottom-left).
    struct Placed {
        Rect box;
        Rect source;
        int page = 0;
    };
    const std::vector<Placed>& glyphs() const { return m_placed; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    void layout();

    std::string m_text;
    std::shared_ptr<const BitmapFont> m_font;
    std::vector<Placed> m_placed;
};

}  // namespace eng
