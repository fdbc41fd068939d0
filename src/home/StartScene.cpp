/*
 * Builds a menu in code, without a scene file: a title, a column of four entries and a settings
 * button in the corner. Three kinds of tap replace the running scene, while the settings open as a
 * child named "set" on top of this one. That name is the shared state between the button, which
 * will not add a second popup, and the back key, which removes the one it finds.
 */
#include "home/StartScene.h"

#include "app/AudioPlayer.h"
#include "app/CommonTool.h"
#include "app/MenuButton.h"
#include "app/MyUtils.h"
#include "app/StoredKeys.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/SettingsLayer.h"
#include "home/ShopScene.h"
#include "platform/SDKUtil.h"
#include "rewards/ProblemScene.h"
#include "selection/LevelScene.h"

using namespace eng;

Scene* StartScene::createScene() {
    StartScene* home = createNode<StartScene>();
    if (!home) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(home);
    return scene;
}

bool StartScene::init() {
    if (!ParentScene::init()) return false;
    // A stored -1 becomes 0; any other count is left as it is.
    if (saved::get(keys::winNum) == -1) saved::set(keys::winNum, 0);
    if (AudioPlayer::instance->getMusicOn()) AudioPlayer::instance->playLevelBackgroundMusic();
    Size v = Stage::instance().getVisibleSize();

    Text* title = Text::create("Reefwright", "CSBs/jianti.TTF", 84);
    title->enableOutline({40, 205, 247, 255}, 3);
    title->enableShadow({15, 90, 183, 255}, {3, -3});
    title->setPosition(v.width / 2, v.height * 0.78f);
    addChild(title, 30);

    auto openGroup = [](bool hard) {
        // Set before the level screen is created, so the choice is in place while that screen
        // builds itself. If creation gives null, the current scene stays.
        CommonTool::getInstance()->m_isHard = hard;
        LevelScene* levels = LevelScene::creatWithHard(hard);
        if (!levels) return;
        Scene* scene = Scene::create();
        scene->addChild(levels);
        Stage::instance().replaceScene(scene);
    };
    // Read once and captured by value: an unlock shows when this screen is next built.
    bool deepOpen = saved::get(keys::hasSenior);
    struct Entry {
        std::string title;
        std::function<void()> tap;
    } entries[] = {
        {MyUtils::getChinese("UI.xml", "Base"), [openGroup] { openGroup(false); }},
        {MyUtils::getChinese("UI.xml", "Difficult") + (deepOpen ? "" : " (80 stars)"),
         [openGroup, deepOpen] {
             // While locked the entry stays in the menu with its star note, and a tap does
             // nothing.
             if (deepOpen) openGroup(true);
         }},
        {"Daily Puzzles", [] { Stage::instance().replaceScene(ProblemScene::createScene()); }},
        {"Shop", [] { Stage::instance().replaceScene(ShopScene::createScene()); }},
    };
    // Entries go down in steps of 140 from 58% of the height: on a 1280 window at 742.4, 602.4,
    // 462.4 and 322.4.
    float y = v.height * 0.58f;
    for (auto& e : entries) {
        Button* b = menuButton(e.title, e.tap);
        b->setPosition(v.width / 2, y);
        addChild(b, 30);
        y -= 140;
    }
    Button* settings = menuButton("", [this] {
        if (!getChildByName("set")) addChild(SettingsLayer::create(), 10000, "set");
    }, "CSBs/CSBResouse/HomeResouse/setButton.png");
    settings->setPosition(v.width - 90, v.height - 90);
    addChild(settings, 30);

    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    Stage::instance().events().addListener(keys, this);
    return true;
}

void StartScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::back) return;
    // Removes the popup at once, without its pop-out animation; the quit request needs a further
    // press.
    if (Node* settings = getChildByName("set")) {
        settings->removeFromParent();
        return;
    }
    SDKUtil::getInstance()->gameOut();
}
