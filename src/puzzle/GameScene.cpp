#include "puzzle/GameScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "puzzle/BlockGame.h"

GameScene* GameScene::_gameScene = nullptr;

eng::Scene* GameScene::createScene(int level, const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                                   const std::string& setName, bool daily, const std::string& dailyKey) {
    GameScene* layer = eng::makeNode<GameScene>([&](GameScene* g) {
        return g->init() && g->initWithLevel(level, board, pieces, setName, daily, dailyKey);
    });
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool GameScene::initWithLevel(int level, const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                              const std::string& setName, bool daily, const std::string& dailyKey) {
    m_level = level;
    m_mapElement = board;
    m_barElement = pieces;
    m_setName = setName;
    m_isDaily = daily;
    m_dailyKey = dailyKey;
    addChild(eng::LayerColor::create({12, 58, 92, 255}), -10);
    ShowMap();
    if (!m_blockGame) return false;
    _gameScene = this;
    return true;
}

GameScene::~GameScene() {
    if (_gameScene == this) _gameScene = nullptr;
}

void GameScene::ShowMap() {
    if (m_blockGame) m_blockGame->removeFromParent();
    m_isWin = false;
    m_blockGame = BlockGame::creatWithLevel(m_level, m_mapElement, m_barElement, m_setName);
    if (m_blockGame) addChild(m_blockGame);
}

void GameScene::toOverScene() { eng::log("level %s %d complete", m_setName.c_str(), m_level); }
