/*
 * Turns the game's platform requests into static Java calls, each through an SdkCall made from a
 * method name and a JNI signature. The send helpers cover the void shapes used more than once;
 * questions build their own call and hand it the default answer. Names are plain strings, so a C++
 * name may differ from its Java one, as startLevel and UMStartLevel do, and a misspelt one shows
 * only at run time.
 */
#include "platform/SDKInterface.h"

#include "platform/SdkCall.h"

namespace {

// Read at each hasRewardAd call, and only as the fallback: an answer from the Java method wins.
bool g_rewardReadyWithoutPlatform = false;

constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTextAsk = "(Ljava/lang/String;)Z";
constexpr const char* kNothing = "()V";
constexpr const char* kAsk = "()Z";
constexpr const char* kLevel = "(Ljava/lang/String;I)V";
constexpr const char* kScore = "(Ljava/lang/String;II)V";

void sendText(const char* method, const std::string& text) {
    SdkCall call(method, kText);
    call.callVoid(call.text(text));
}

void send(const char* method) {
    SdkCall call(method, kNothing);
    call.callVoid();
}

void sendLevel(const char* method, const std::string& setName, int level) {
    SdkCall call(method, kLevel);
    call.callVoid(call.text(setName), static_cast<jint>(level));
}

// Level comes before score. Both are ints, so swapping them would still fit the signature and go
// unnoticed.
void sendScore(const char* method, const std::string& setName, int level, int score) {
    SdkCall call(method, kScore);
    call.callVoid(call.text(setName), static_cast<jint>(level), static_cast<jint>(score));
}

}  // namespace

void SDKInterface::showInters(const std::string& placement) { sendText("showInterstitial", placement); }
void SDKInterface::showExcitationInterstitial(const std::string& placement) {
    sendText("showExcitationInterstitial", placement);
}
void SDKInterface::showExcitationAd(const std::string& placement) { sendText("showExcitation", placement); }

bool SDKInterface::hasRewardAd(const std::string& placement) {
    SdkCall call("hasRewardAd", kTextAsk);
    return call.callBool(g_rewardReadyWithoutPlatform, call.text(placement));
}

void SDKInterface::setRewardReadyWithoutPlatform(bool ready) { g_rewardReadyWithoutPlatform = ready; }

void SDKInterface::getNativeIconAdUrl() { send("getNativeIconAdUrl"); }
void SDKInterface::onNativeIconAdShow() { send("onNativeIconAdShow"); }
void SDKInterface::onNativeIconAdClick() { send("onNativeIconAdClick"); }

bool SDKInterface::isOpen(const std::string& switchName) {
    SdkCall call("isOpen", kTextAsk);
    // Without a platform the switch counts as open and isIncludeAd is true as well, so SDKUtil's
    // interstitial check passes and the show call then does nothing.
    return call.callBool(true, call.text(switchName));
}

bool SDKInterface::isIncludeAd() {
    SdkCall call("isIncludeAd", kAsk);
    return call.callBool(true);
}

bool SDKInterface::isOppoChannel() {
    SdkCall call("isOppoChannel", kAsk);
    return call.callBool(true);
}

// The SDK class has no vibration: on the desktop a drop is not felt.
void SDKInterface::vibrate(const std::string&) {}
void SDKInterface::moveGame() { send("moveGame"); }
// Java method names are case-sensitive; this one begins with a capital.
void SDKInterface::gameOut() { send("GameOut"); }
void SDKInterface::showUserCenter() { send("showUserCenter"); }

void SDKInterface::UnlockStage(const std::string& setName, int level) { sendLevel("UnlockStage", setName, level); }
void SDKInterface::startLevel(const std::string& setName, int level) { sendLevel("UMStartLevel", setName, level); }
void SDKInterface::finishLevel(const std::string& setName, int level, int score) {
    sendScore("UMFinishLevel", setName, level, score);
}
void SDKInterface::failLevel(const std::string& setName, int level, int score) {
    sendScore("UMFailLevel", setName, level, score);
}
void SDKInterface::UMExit(const std::string& setName, int level, int score) { sendScore("UMExit", setName, level, score); }

void SDKInterface::UMSaveProps(const std::string& items, const std::string& category, const std::string& extra) {
    // Three texts in a row: only their order tells items, category and extra apart.
    SdkCall call("UMSaveProps", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    call.callVoid(call.text(items), call.text(category), call.text(extra));
}
