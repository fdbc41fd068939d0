// Drops felt in the hand where the platform vibrates, unless the player switched it off in
// the settings: the check every caller would otherwise make, as playIfSoundOn does for sound.
#pragma once

#include "platform/SdkNames.h"

void vibrateIfOn(Vibration kind);
