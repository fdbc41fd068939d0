// The level-selection screen of one group of sets. For now each set's button
// opens the set's next level to play; the paged grid of levels comes later.
#pragma once

#include <string>

#include "engine/event/Touch.h"
#include "scenery/ParentScene.h"

class LevelScene : public ParentScene {
 public:
    static LevelScene* creatWithHard(bool hard);
    bool initWithHard(bool hard);
    // Reopens the level choice of that set (the play screen's way back).
    void difficultButtonShow(const std::string& setName);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    // Opens the first level of the set not yet completed (the last one once all are).
    static void playNextLevel(const std::string& setName);

    bool m_isHard = false;
    std::string m_shownSet;
};
