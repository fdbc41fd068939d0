// The play screen: one level's board layer over the sea, with the win flag that
// blocks the screen's buttons and the completion step after a win.
#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "puzzle/BoardHost.h"

namespace tinyxml2 {
class XMLElement;
}
class BlockGame;

class GameScene : public eng::Layer, public BoardHost {
 public:
    // The scene holding a new play screen, or null when the level cannot be built.
    static eng::Scene* createScene(int level, const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                                   const std::string& setName, bool daily, const std::string& dailyKey);
    bool initWithLevel(int level, const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                       const std::string& setName, bool daily, const std::string& dailyKey);

    void setWin(bool won) override { m_isWin = won; }
    void toOverScene() override;
    void ShowMap();

    // The play screen being shown, or null.
    static GameScene* _gameScene;

    int m_level = 0;
    const tinyxml2::XMLElement* m_mapElement = nullptr;
    const tinyxml2::XMLElement* m_barElement = nullptr;
    std::string m_setName;
    bool m_isDaily = false;
    std::string m_dailyKey;
    bool m_isWin = false;
    BlockGame* m_blockGame = nullptr;

 protected:
    ~GameScene() override;
};
