/*
 * Dims the screen with black at 220 of 255 and takes the touches that reach it.
 */
#include "app/BaseLayer.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"

BaseLayer* BaseLayer::create() { return eng::createNode<BaseLayer>(); }

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    addChild(eng::LayerColor::create({0, 0, 0, 220}));
    auto* blocker = eng::TouchListener::create();
    blocker->setSwallowTouches(true);
    // Returning true claims the touch, which swallowing then keeps from the layers below; false
    // would let it through.
    blocker->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    blocker->onTouchEnded = [](eng::Touch*, eng::Event*) {};
    eng::Stage::instance().events().addListener(blocker, this);
    return true;
}

bool BaseLayer::closeByBack() {
    removeFromParent();
    return true;
}
