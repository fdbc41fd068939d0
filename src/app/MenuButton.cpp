/*
 * Builds a titled button from a picture and hooks its action to the release of a touch.
 */
#include "app/MenuButton.h"

#include "kit/Kit.h"
#include "engine/ui/Button.h"

eng::Button* menuButton(const std::string& title, std::function<void()> onTap, const std::string& picture, float scale) {
    eng::Button* button = eng::Button::create(picture);
    button->setScale(scale);
    button->setTitleText(title);
    button->setTitleFontName("CSBs/jianti.TTF");
    button->setTitleFontSize(30);
    // Gets the same scale as setScale above, so the press feedback returns the button to its
    // standing size.
    kit::onRelease(button, std::move(onTap), scale);
    return button;
}
