// A button that offers a rewarded video: disabled unless the platform has a video
// of that kind ready and the "incentive_ad_2" switch is open; then enabled, with
// the shine animation playing on it.
#pragma once

#include "platform/SdkNames.h"

namespace eng {
class Button;
}

// True when the video is offered (the caller then attaches its handler).
bool offerVideo(eng::Button* button, RewardADType type);
