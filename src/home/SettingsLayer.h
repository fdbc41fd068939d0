// The settings popup: sound, music and vibration switches, leaving the game, the platform's
// user centre, and a backup of the progress (to a file, from a file, as a text code). Added by
// its opener at zorder::kDialog under the name "set".
#pragma once

#include "app/BaseLayer.h"

#include <string>

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng

class SettingsLayer : public BaseLayer {
 public:
    static SettingsLayer* create();
    bool init() override;
    void initUI();
    void initBackup(eng::Node* bg);
    // Shows a line under the backup buttons (and logs it).
    void tell(const std::string& line);

 private:
    eng::Node* m_root = nullptr;
    eng::Button* m_aboutButton = nullptr;
    eng::Text* m_backupMessage = nullptr;
    bool m_soundOn = true;
    bool m_musicOn = true;
};
