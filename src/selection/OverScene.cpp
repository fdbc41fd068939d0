/*
 * Counts a win, announces star achievements and shows a panel of buttons for what to do next.
 * Creation does the counting and announcing; the panel appears only when setLevel supplies the
 * level number, so that call must follow creation. Replay and Levels act through the parent, which
 * has to be the GameScene, while Next level replaces the whole scene.
 */
#include "selection/OverScene.h"

#include "app/AudioPlayer.h"
#include "app/MenuButton.h"
#include "app/MyUtils.h"
#include "app/StoredKeys.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/GameScene.h"
#include "puzzle/level/LevelFiles.h"
#include "rewards/Achievements.h"
#include "selection/LevelScene.h"

using namespace eng;

OverScene* OverScene::creatWithLevel(const std::string& setName) {
    return makeNode<OverScene>([&](OverScene* o) { return o->initWithLevel(setName); });
}

bool OverScene::initWithLevel(const std::string& setName) {
    if (!BaseLayer::init()) return false;
    m_setName = setName;
    saved::set(keys::winNum, saved::get(keys::winNum) + 1);
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    for (const std::string& id : achievements::reachStarsByTotal()) showMissionComplete(id);
    return true;
}

// Each call adds another panel, so call it once per layer.
void OverScene::setLevel(int level) {
    m_level = level;
    build();
}

void OverScene::build() {
    Size v = Stage::instance().getVisibleSize();
    Node* panel = Node::create();
    panel->setPosition(v.width / 2, v.height / 2);
    addChild(panel, 10);
    int done = saved::getInt(keys::setProgressKey(m_setName), 0);
    Text* title = Text::create(MyUtils::getChinese("UI.xml", "Level") + std::to_string(m_level), "CSBs/jianti.TTF", 64);
    title->enableOutline({40, 205, 247, 255}, 2);
    title->setPosition(0, 300);
    panel->addChild(title);
    Text* progress = Text::create(MyUtils::getChinese("UI.xml", m_setName) + "  " + std::to_string(done) + "/80",
                                  "CSBs/jianti.TTF", 36);
    progress->setPosition(0, 210);
    panel->addChild(progress);

    // Copied by value into the button handlers, which run long after build has returned.
    std::string set = m_setName;
    int next = m_level + 1;
    struct Entry {
        const char* title;
        std::function<void()> tap;
    } entries[] = {
        {"Replay", [this] {
             // The parent must be looked up before removeFromParent, which cuts the link to it.
             if (auto* game = dynamic_cast<GameScene*>(getParent())) game->rePlay();
             removeFromParent();
         }},
        {"Next level", [set, next] {
             auto lv = levelfile::openLevel(set, next);
             // A level that cannot be opened leaves the panel up and the tap without effect.
             if (!lv) return;
             if (Scene* s = GameScene::createScene(next, lv.board, lv.pieces, set, false, ""))
                 Stage::instance().replaceScene(s);
         }},
        {"Levels", [this] {
             if (auto* game = dynamic_cast<GameScene*>(getParent())) game->leaveToSelection();
         }},
    };
    float y = 60;
    for (auto& e : entries) {
        // Skipping before y moves closes the gap: the buttons normally sit at 60, -80 and -220,
        // and after level 80 Levels takes -80.
        if (e.title == std::string("Next level") && next > 80) continue;
        Button* b = menuButton(e.title, e.tap);
        b->setPosition(0, y);
        panel->addChild(b);
        y -= 140;
    }
    MyUtils::popLayer(panel);
}
