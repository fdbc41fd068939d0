/*
 * Adds a dim layer to the running scene, ties a touch listener to it and starts a timed sequence
 * that ends in its removal. The caller gets the layer back and may remove it sooner.
 */
#include "platform/RewardLoadingLayer.h"

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"

namespace reward_loading {

eng::Node* show(std::function<void(eng::Node* panel)> expired) {
    eng::Stage& stage = eng::Stage::instance();
    eng::Scene* scene = stage.getRunningScene();
    if (!scene) return nullptr;
    eng::Size win = stage.getWinSize();

    eng::LayerColor* panel = eng::LayerColor::create({0, 0, 0, 100}, win.width, win.height);
    if (!panel) return nullptr;
    scene->addChild(panel, kZOrder);

    eng::TouchListener* blocker = eng::TouchListener::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    stage.events().addListener(blocker, panel);

    // The callback comes before the removal, so the pointer it receives still names a live panel.
    panel->runAction(eng::sequence({eng::delay(kLifetime), eng::callFunc([panel, expired] { expired(panel); }),
                                    eng::removeSelf()}));

    // Without the picture the overlay still appears and blocks touches.
    if (eng::Sprite* spinner = eng::Sprite::create("loading.png")) {
        panel->addChild(spinner, kZOrder);
        spinner->setPosition(0.5f * win.width, 0.6f * win.height);
        // A turn takes three seconds, so the picture makes about one and two thirds turns in the
        // panel's five.
        spinner->runAction(eng::repeatForever(eng::rotateBy(3.0f, 360.0f)));
    }
    return panel;
}

}  // namespace reward_loading
