/*
 * Gives a node its touch response: a press tints it, pulses it below its resting scale, adds a
 * burst of particles and plays the click, and a release or cancel restores scale and colour. `s`
 * is that resting scale, so a node normally drawn at 2 pulses through 1.7, 1.84 and 1.7 and stays
 * at 1.7 until the touch ends.
 */
#include "app/AudioPlayer.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/fx/ParticleSystem.h"
#include "kit/Kit.h"

using namespace eng;

namespace kit {

void pressFeedback(Node* target, TouchPhase phase, float s) {
    if (!target) return;
    switch (phase) {
        case TouchPhase::began: {
            target->setColor({250, 250, 255});
            target->runAction(sequence({scaleTo(0.1f, 0.85f * s), scaleTo(0.1f, 0.92f * s), scaleTo(0.1f, 0.85f * s)}));
            if (auto* sparkle = ParticleSystem::create("LODAING.plist")) {
                Size size = target->getContentSize();
                sparkle->setPosition(size.width / 2, size.height / 2);
                sparkle->setAutoRemoveOnFinish(true);  // one per press: finished ones must not pile up
                target->addChild(sparkle);
            }
            playIfSoundOn(&AudioPlayer::playClickSound);
            break;
        }
        case TouchPhase::moved: break;
        case TouchPhase::ended:
            // Stopped before the scale is set, or the steps left over from a quick tap would
            // shrink the node again.
            target->stopAllActions();
            target->setScale(s);
            target->setColor(Color3B::WHITE);
            break;
        case TouchPhase::cancelled:
            target->stopAllActions();
            target->setScale(s);
            target->setColor(Color3B::WHITE);
            target->runAction(sequence({scaleTo(0.1f, 0.85f * s), scaleTo(0.1f, s)}));
            break;
    }
}

}  // namespace kit
