/*
 * Reads the stored switch at every call, so a change counts from the next vibration.
 */
#include "app/Haptics.h"

#include "app/StoredKeys.h"
#include "platform/SDKUtil.h"

void vibrateIfOn(Vibration kind) {
    if (saved::get(keys::vibrationOn)) SDKUtil::getInstance()->vibrate(kind);
}
