#include "app/MenuButton.h"

#include "app/MyUtils.h"
#include "engine/ui/Button.h"

eng::Button* menuButton(const std::string& title, std::function<void()> onTap, const std::string& picture) {
    eng::Button* button = eng::Button::create(picture);
    button->setTitleText(title);
    button->setTitleFontName("CSBs/jianti.TTF");
    button->setTitleFontSize(30);
    button->addTouchEventListener([onTap](eng::Widget* sender, eng::TouchPhase phase) {
        MyUtils::TouchCallBack(sender, phase, 1.0f);
        if (phase == eng::TouchPhase::ended && onTap) onTap();
    });
    return button;
}
