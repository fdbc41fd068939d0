// A labelled button in the house style, with the standard press feedback; the
// action runs when a touch ends on it. For screens laid out in code.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Button;
}

// `scale` is the button's standing scale, kept by the press feedback.
eng::Button* menuButton(const std::string& title, std::function<void()> onTap,
                        const std::string& picture = "CSBs/CSBResouse/HomeResouse/menuButton.png", float scale = 1.0f);
