/*
 * Enables a button only while a rewarded video can be offered, and lays a looping animation over
 * its centre.
 */
#include "app/VideoOffer.h"

#include "engine/fx/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "platform/SDKUtil.h"

bool offerVideo(eng::Button* button, RewardADType type) {
    if (!button) return false;
    // Switched off first, so the early return below leaves it disabled.
    button->setEnabled(false);
    SDKUtil* sdk = SDKUtil::getInstance();
    if (!sdk->hasRewardAD(type) || !sdk->isOpen(SwitchType::mainAd)) return false;
    button->setEnabled(true);
    if (auto* shine = eng::SkeletonAnimation::createWithFile("skeleton.json", "skeleton.atlas", 1.0f)) {
        eng::Size b = button->getContentSize();
        shine->setPosition(b.width / 2, b.height / 2);
        shine->setAnimation(0, "animation", true);
        button->addChild(shine);
    }
    return true;
}
