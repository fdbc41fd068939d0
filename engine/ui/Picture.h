// The picture widget: one picture, stretched to the widget's size once a size
// is set, optionally as a nine-slice.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Picture : public Widget {
 public:
    static Picture* create();
    static Picture* create(const std::string& picture, PictureKind kind = PictureKind::automatic);

    // A missing picture leaves the widget empty (logged by the caches).
    void loadTexture(const std::string& picture, PictureKind kind = PictureKind::automatic);
    void setFrame(SpriteFrame* frame);
    SpriteFrame* getFrame() const { return m_frame.get(); }
    const std::string& getPictureName() const { return m_name; }

    // Cap insets: the stretchable middle of the picture, in its pixels (origin top-left).
    void setScale9Enabled(bool on) { m_scale9 = on; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(Rect insets);
    void setFlippedX(bool on) { m_flipX = on; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    RefPtr<SpriteFrame> m_frame;
    std::string m_name;
    Rect m_insets;
    bool m_scale9 = false;
    bool m_flipX = false;
};

}  // namespace eng
