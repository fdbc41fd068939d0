/*
 * Keeps up to three pictures and a title made on demand, and chooses what to show from the
 * widget's state at draw time. The loading calls go through load(), which stores the name and
 * frame for one state; getShownFrame() picks among the frames, and draw() paints that picture and
 * then the title over it. The title is not a child, so draw() passes it position, colour and
 * opacity itself.
 */
#include "engine/ui/Button.h"

namespace eng {

Button* Button::create() { return createNode<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       PictureKind kind) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, kind);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::load(State state, const std::string& picture, PictureKind kind) {
    m_names[state] = picture;
    m_frames[state].reset(loadPicture(picture, kind));
    // The normal picture alone sets the size; the others are drawn at the button's content size.
    // Without a normal picture a default Size is used.
    if (state == normal) adaptSize(m_frames[normal] ? m_frames[normal]->getOriginalSize() : Size());
}

void Button::loadTextures(const std::string& n, const std::string& p, const std::string& d, PictureKind kind) {
    load(normal, n, kind);
    load(pressed, p, kind);
    load(disabled, d, kind);
}

void Button::loadTextureNormal(const std::string& picture, PictureKind kind) { load(normal, picture, kind); }
void Button::loadTexturePressed(const std::string& picture, PictureKind kind) { load(pressed, picture, kind); }
void Button::loadTextureDisabled(const std::string& picture, PictureKind kind) { load(disabled, picture, kind); }

SpriteFrame* Button::getShownFrame() const {
    // Disabled wins over pressed when both apply and both pictures exist.
    if (!isEnabled() && m_frames[disabled]) return m_frames[disabled].get();
    if (isHighlighted() && m_frames[pressed]) return m_frames[pressed].get();
    return m_frames[normal].get();
}

void Button::setCapInsets(Rect insets) {
    m_insets = insets;
    m_scale9 = true;
}

Text* Button::getTitleRenderer() {
    if (!m_title) m_title.reset(Text::create());
    return m_title.get();
}

void Button::setTitleText(const std::string& text) { getTitleRenderer()->setString(text); }

const std::string& Button::getTitleText() const {
    // Static, so the returned reference stays valid and asking for the text does not create a
    // title.
    static const std::string none;
    return m_title ? m_title->getString() : none;
}

void Button::setTitleFontName(const std::string& fontFile) { getTitleRenderer()->setFontName(fontFile); }
void Button::setTitleFontSize(float size) { getTitleRenderer()->setFontSize(size); }
void Button::setTitleColor(Color3B color) { getTitleRenderer()->setTextColor({color.r, color.g, color.b, 255}); }

void Button::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Color3B c = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    drawPicture(renderer, nodeToWorld, getShownFrame(), getContentSize(), {c.r, c.g, c.b, opacity},
                m_scale9 ? &m_insets : nullptr, m_flipX);
    if (m_title && !m_title->getString().empty()) {
        Size s = getContentSize();
        m_title->setPosition(s.width / 2, s.height / 2);
        // Overwritten whenever the title is drawn, so a colour set directly on it with setColor()
        // is lost; setTitleColor() goes through the text colour instead.
        m_title->setColor(c);
        m_title->setOpacity(opacity);
        m_title->visit(renderer, nodeToWorld);
    }
}

}  // namespace eng
