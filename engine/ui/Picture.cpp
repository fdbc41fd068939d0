/*
 * Holds one sprite frame and passes it to drawPicture with the widget's size, colour and opacity.
 * Loading by name ends in setFrame, which also offers the picture's size to the widget.
 */
#include "engine/ui/Picture.h"

namespace eng {

Picture* Picture::create() { return createNode<Picture>(); }

Picture* Picture::create(const std::string& picture, PictureKind kind) {
    Picture* p = create();
    if (p) p->loadTexture(picture, kind);
    return p;
}

void Picture::loadTexture(const std::string& picture, PictureKind kind) {
    // The name is kept even when loading yields no frame.
    m_name = picture;
    setFrame(loadPicture(picture, kind));
}

void Picture::setFrame(SpriteFrame* frame) {
    m_frame.reset(frame);
    // Has no effect once a size was set explicitly; no frame offers an empty size.
    adaptSize(frame ? frame->getOriginalSize() : Size());
}

void Picture::setCapInsets(Rect insets) {
    m_insets = insets;
    m_scale9 = true;
}

void Picture::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Color3B c = getDisplayedColor();
    drawPicture(renderer, nodeToWorld, m_frame.get(), getContentSize(), {c.r, c.g, c.b, getDisplayedOpacity()},
                m_scale9 ? &m_insets : nullptr, m_flipX);
}

}  // namespace eng
