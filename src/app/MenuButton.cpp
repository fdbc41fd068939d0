#include "app/MenuButton.h"

#include "app/MyUtils.h"
#include "engine/ui/Button.h"

eng::Button* menuButton(const std::string& title, std::function<void()> onTap, const std::string& picture, float scale) {
    eng::Button* button = eng::Button::create(picture);
    button->setScale(scale);
    button->setTitleText(title);
    button->setTitleFontName("CSBs/jianti.TTF");
    button->setTitleFontSize(30);
    button->addTouchEventListener([onTap, scale](eng::Widget* sender, eng::TouchPhase phase) {
        MyUtils::TouchCallBack(sender, phase, scale);
        if (phase == eng::TouchPhase::ended && onTap) onTap();
    });
    return button;
}
