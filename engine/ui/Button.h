// A button: normal, pressed and disabled pictures and an optional title.
// It shows the pressed picture while a touch is down over it and the disabled
// one while disabled (each falls back to the normal picture when not given).
// Touch is enabled and swallowing from the start. The title is drawn with the
// button, over its picture and under its children; it is not one of them.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace eng {

class Button : public Widget {
 public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          PictureKind kind = PictureKind::automatic);
    bool init() override;

    // Empty names leave that state without a picture of its own.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureKind kind = PictureKind::automatic);
    void loadTextureNormal(const std::string& picture, PictureKind kind = PictureKind::automatic);
    void loadTexturePressed(const std::string& picture, PictureKind kind = PictureKind::automatic);
    void loadTextureDisabled(const std::string& picture, PictureKind kind = PictureKind::automatic);
    const std::string& getNormalPicture() const { return m_names[0]; }
    // The picture the button shows now.
    SpriteFrame* getShownFrame() const;

    void setScale9Enabled(bool on) { m_scale9 = on; }
    void setCapInsets(Rect insets);
    void setFlippedX(bool on) { m_flipX = on; }
    bool isFlippedX() const { return m_flipX; }

    // --- Title, centred on the button.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(Color3B color);
    // Made on first use.
    Text* getTitleRenderer();

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    enum State { normal, pressed, disabled };
    void load(State state, const std::string& picture, PictureKind kind);

    RefPtr<SpriteFrame> m_frames[3];
    std::string m_names[3];
    RefPtr<Text> m_title;  // not a child: removing the button's children keeps it
    Rect m_insets;
    bool m_scale9 = false;
    bool m_flipX = false;
};

}  // namespace eng
