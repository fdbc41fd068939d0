#include "selection/LevelScene.h"

#include <algorithm>

#include "app/AssetTables.h"
#include "app/AudioPlayer.h"
#include "app/MenuButton.h"
#include "app/MyUtils.h"
#include "app/StoredKeys.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/StartScene.h"
#include "puzzle/GameScene.h"
#include "puzzle/level/LevelFiles.h"

using namespace eng;

LevelScene* LevelScene::creatWithHard(bool hard) {
    return makeNode<LevelScene>([hard](LevelScene* s) { return s->initWithHard(hard); });
}

bool LevelScene::initWithHard(bool hard) {
    if (!ParentScene::init()) return false;
    m_isHard = hard;
    if (AudioPlayer::instance->getMusicOn()) AudioPlayer::instance->playLevelBackgroundMusic();
    Size v = Stage::instance().getVisibleSize();
    Text* title = Text::create(MyUtils::getChinese("UI.xml", hard ? "Difficult" : "Base"), "CSBs/jianti.TTF", 56);
    title->enableOutline({40, 205, 247, 255}, 2);
    title->setPosition(v.width / 2, v.height - 110);
    addChild(title, 30);

    const std::string* names = hard ? hardSetNames.data() : basicSetNames.data();
    size_t count = hard ? hardSetNames.size() : basicSetNames.size();
    float top = v.height - 240, step = std::min(120.0f, (v.height - 420) / 5);
    for (size_t i = 0; i < count; ++i) {
        std::string set = names[i];
        int done = saved::getInt(keys::setProgressKey(set), keys::setProgressFallback);
        std::string label = MyUtils::getChinese("UI.xml", set) + "  " + std::to_string(done) + "/80";
        Button* b = menuButton(label, [set] { playNextLevel(set); }, "CSBs/CSBResouse/HomeResouse/menuButton.png", 0.82f);
        b->setPosition(i % 2 == 0 ? v.width * 0.28f : v.width * 0.72f, top - static_cast<float>(i / 2) * step);
        addChild(b, 30);
    }
    Button* back = menuButton("", [] { Stage::instance().replaceScene(StartScene::createScene()); },
                              "CSBs/CSBResouse/GameResouce/BackButton.png");
    back->setPosition(90, 100);
    addChild(back, 30);

    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    Stage::instance().events().addListener(keys, this);
    return true;
}

void LevelScene::difficultButtonShow(const std::string& setName) { m_shownSet = setName; }

void LevelScene::playNextLevel(const std::string& setName) {
    int level = std::clamp(saved::getInt(keys::setProgressKey(setName), 0) + 1, 1, 80);
    auto lv = levelfile::openLevel(setName, level);
    if (!lv) return;
    if (Scene* game = GameScene::createScene(level, lv.board, lv.pieces, setName, false, ""))
        Stage::instance().replaceScene(game);
}

void LevelScene::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::back) Stage::instance().replaceScene(StartScene::createScene());
}
