#include "rewards/ProblemScene.h"

#include <cstdlib>

#include "app/AudioPlayer.h"
#include "app/CommonTool.h"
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

namespace {
const char* const kDifficulties[] = {"Easy", "Normal", "Hard", "Expert"};
}

Scene* ProblemScene::createScene() {
    ProblemScene* layer = create();
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

ProblemScene* ProblemScene::create() { return createNode<ProblemScene>(); }

std::string ProblemScene::servingSet(const std::string& difficulty) {
    if (difficulty == "Easy") return "PRAWN";
    if (difficulty == "Normal") return "JELLYFISH";
    if (difficulty == "Hard") return "SHELL_A";
    return "SHELL_B";
}

void ProblemScene::startDaily(const std::string& difficulty) {
    int level = std::rand() % 80 + 1;
    auto lv = levelfile::openLevel(servingSet(difficulty), level);
    if (!lv) return;
    if (Scene* game = GameScene::createScene(level, lv.board, lv.pieces, difficulty, true, keys::dailyDayKey(difficulty)))
        Stage::instance().replaceScene(game);
}

bool ProblemScene::init() {
    if (!ParentScene::init()) return false;
    Size v = Stage::instance().getVisibleSize();
    Text* title = Text::create("Daily Puzzles", "CSBs/jianti.TTF", 56);
    title->enableOutline({40, 205, 247, 255}, 2);
    title->setPosition(v.width / 2, v.height - 110);
    addChild(title, 30);
    CommonTool* tool = CommonTool::getInstance();
    bool ready[] = {tool->isEasyReady(), tool->isNormalReady(), tool->isHardReady(), tool->isExpertReady()};
    float y = v.height * 0.62f;
    for (int i = 0; i < 4; ++i) {
        std::string name = kDifficulties[i];
        std::string label = MyUtils::getChinese("UI.xml", name) + (ready[i] ? "" : "  (done today)");
        bool open = ready[i];
        Button* b = menuButton(label, [name, open] {
            if (open) startDaily(name);
        });
        b->setPosition(v.width / 2, y);
        addChild(b, 30);
        y -= 140;
    }
    Button* back = menuButton("", [] { Stage::instance().replaceScene(StartScene::createScene()); },
                              "CSBs/CSBResouse/GameResouce/BackButton.png");
    back->setPosition(90, 100);
    addChild(back, 30);
    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::back) Stage::instance().replaceScene(StartScene::createScene());
    };
    Stage::instance().events().addListener(keys, this);
    return true;
}
