/*
 * Pays the hints and records the set's rescue while the layer is being initialised, then draws a
 * centred panel with the fish, a message and an OK button that leaves the game.
 */
#include "rewards/GetRewardLayer.h"

#include "app/AudioPlayer.h"
#include "app/MenuButton.h"
#include "app/MyUtils.h"
#include "app/StoredKeys.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/GameScene.h"
#include "rewards/Achievements.h"
#include "scenery/FatFish.h"

using namespace eng;

GetRewardLayer* GetRewardLayer::creatWithPointNum(int hints, const std::string& setName) {
    return makeNode<GetRewardLayer>([&](GetRewardLayer* l) { return l->initWithPointNum(hints, setName); });
}

bool GetRewardLayer::initWithPointNum(int hints, const std::string& setName) {
    if (!BaseLayer::init()) return false;
    m_pointNum = hints;
    m_setName = setName;
    // The stock is raised at once, before the player taps OK, so leaving early loses nothing. Each
    // call of this method pays again, so it must run once per reward.
    saved::set(keys::pointOut, saved::get(keys::pointOut) + hints);
    for (const std::string& id : achievements::rescue(setName)) showMissionComplete(id);
    playIfSoundOn(&AudioPlayer::playGetAchievementSound);

    Size v = Stage::instance().getVisibleSize();
    Node* panel = Node::create();
    // The panel's origin is the middle of the window; its children are placed relative to that,
    // the fish 200 above and the button 140 below.
    panel->setPosition(v.width / 2, v.height / 2);
    addChild(panel, 10);
    FatFish* fish = FatFish::create();
    fish->setPosition(0, 200);
    panel->addChild(fish);
    Text* text = Text::create("The " + MyUtils::getChinese("UI.xml", setName) + " is free!  +" + std::to_string(hints),
                              "CSBs/jianti.TTF", 44);
    text->enableOutline({40, 205, 247, 255}, 2);
    text->setPosition(0, 20);
    panel->addChild(text);
    Button* ok = menuButton("OK", [this] {
        // The layer has to be a direct child of the GameScene; under another parent the cast gives
        // null and the tap has no effect.
        if (auto* game = dynamic_cast<GameScene*>(getParent())) game->leaveToSelection();
    });
    ok->setPosition(0, -140);
    panel->addChild(ok);
    MyUtils::popLayer(panel);
    return true;
}
