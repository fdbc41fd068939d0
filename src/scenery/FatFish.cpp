/*
 * Assembles the animated fish and starts its endless actions at once, so a caller only has to add
 * it. The parts hang from one container: the container bobs, each fin flaps on its own, and the
 * body runs the blink and bubble cycle.
 */
#include "scenery/FatFish.h"

#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {
Action* flap(float turn) {
    // The second half turns back by the same angle and restores full height, so the fin ends each
    // 0.3 second beat where it began.
    return repeatForever(sequence({spawn({rotateBy(0.15f, turn), scaleTo(0.15f, 1.0f, 0.5f)}),
                                   spawn({rotateBy(0.15f, -turn), scaleTo(0.1f, 1.0f, 1.0f)})}));
}
}  // namespace

FatFish* FatFish::create() { return createNode<FatFish>(); }

bool FatFish::init() {
    if (!Node::init()) return false;
    m_container = Node::create();
    addChild(m_container);

    Sprite* body = Sprite::create("fishOpenEyes.png");
    m_container->addChild(body, 2);
    Vec2 at = body->getPosition();
    float width = body->getContentSize().width;

    Sprite* front = Sprite::create("fins.png");
    front->setAnchorPoint({0, 0.33f});
    front->setPosition(at.x + width / 2 - 60, at.y + 40);
    m_container->addChild(front, 3);
    front->runAction(flap(30));

    Sprite* rear = Sprite::create("fins.png");
    rear->setFlippedX(true);
    // Mirrors the front fin: the picture is flipped, so the anchor moves to the other edge and the
    // turn changes sign. Z-order 1 puts it behind the body.
    rear->setAnchorPoint({1.0f, 0.33f});
    rear->setPosition(at.x - width / 2 + 50, at.y - 20);
    m_container->addChild(rear, 1);
    rear->runAction(flap(-30));

    m_container->runAction(repeatForever(sequence({moveBy(1.0f, {0, 20}), moveBy(1.0f, {0, -20})})));

    // The body's own actions: they stop with it, so the raw pointer is safe.
    body->runAction(repeatForever(sequence({
        callFunc([body] {
            if (auto* bubbles = ParticleSystem::create("LODAING.plist")) {
                bubbles->setPosition(60, 170);
                body->addChild(bubbles, zorder::kBubbles, kBubbleTag);
            }
        }),
        delay(3.0f),
        callFunc([body] {
            // Removing by tag clears this round's bubbles; otherwise a new system would join the
            // old ones every 3.2 seconds.
            body->removeChildByTag(kBubbleTag);
            body->setTexture("fishCloseEyes.png");
        }),
        delay(0.2f),
        callFunc([body] { body->setTexture("fishOpenEyes.png"); }),
    })));
    return true;
}
