// The settings popup: sound, music and vibration switches, leaving the game, the platform's
// user centre. Added by its opener at z-order 10000 under the name "set".
#pragma once

#include "app/BaseLayer.h"

namespace eng {
class Button;
}

class SettingsLayer : public BaseLayer {
 public:
    static SettingsLayer* create();
    bool init() override;
    void initUI();

    eng::Node* m_root = nullptr;
    eng::Button* m_aboutButton = nullptr;
    bool m_soundOn = true;
    bool m_musicOn = true;
};
