#include "rewards/AchievementScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "home/StartScene.h"

using namespace eng;

Scene* AchievementScene::createScene() {
    AchievementScene* screen = create();
    if (!screen) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(screen);
    return scene;
}

AchievementScene* AchievementScene::create() { return createNode<AchievementScene>(); }

AchievementScene::~AchievementScene() { log("~AchievementScene()"); }

bool AchievementScene::init() {
    if (!ParentScene::init()) return false;
    initUi();
    return true;
}

void AchievementScene::initUi() {
    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    Stage::instance().events().addListener(keys, this);
}

void AchievementScene::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::back) close();
}

void AchievementScene::close() { leave(); }

void AchievementScene::leave() {
    if (m_closing) return;
    m_closing = true;
    if (Scene* home = StartScene::createScene()) Stage::instance().replaceScene(home);
}

void AchievementScene::addRow(int) {}
void AchievementScene::claim(int) {}
