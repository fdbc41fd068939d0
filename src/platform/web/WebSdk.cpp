// The platform layer in the browser: the page's JavaScript object Module.reefPlatform has
// one method per static method of the SDK class, with the same names and arguments, and
// answers through the exported functions below. A missing object or method gives the
// same defaults as a missing Java method.
#include <emscripten.h>

#include <string>

#include "engine/base/Log.h"
#include "platform/PlatformAnswers.h"
#include "platform/SDKInterface.h"

// Calls one page method by name and turns its result into 0 or 1. argc says how many arguments are
// passed; the second and third are strings when b or c is set and otherwise the numbers n1 and n2,
// so one bridge serves each argument shape used below.
EM_JS(int, reef_platform_call, (const char* method, const char* a, const char* b, const char* c, int n1, int n2,
                                int argc, int fallback), {
    var platform = Module.reefPlatform;
    var name = UTF8ToString(method);
    if (!platform || typeof platform[name] !== 'function') return fallback;
    var args = [];
    if (argc > 0) args.push(UTF8ToString(a));
    if (argc > 1) args.push(b ? UTF8ToString(b) : n1);
    if (argc > 2) args.push(c ? UTF8ToString(c) : n2);
    try {
        var r = platform[name].apply(platform, args);
        // Undefined means the page gave no answer and yields the fallback; other values count by
        // truthiness. With fallback 1, a method that returns nothing gives 1, while one that
        // returns false or null gives 0.
        return r === undefined ? fallback : (r ? 1 : 0);
    } catch (e) {
        // An exception stops here with a warning, so a failing page method looks to the caller
        // like a missing one.
        console.warn('platform ' + name + ': ' + e);
        return fallback;
    }
});

namespace {

// Answer of hasRewardAd when the page has no such method or the method gives no answer.
bool g_rewardReadyWithoutPlatform = false;

int call(const char* method, int fallback = 0) {
    return reef_platform_call(method, nullptr, nullptr, nullptr, 0, 0, 0, fallback);
}
// The page gets its own JavaScript string, so the text only has to live until this call returns.
int call(const char* method, const std::string& text, int fallback = 0) {
    return reef_platform_call(method, text.c_str(), nullptr, nullptr, 0, 0, 1, fallback);
}
// The null second string selects the number n1, so the page receives the set name and the level.
void callLevel(const char* method, const std::string& setName, int level) {
    reef_platform_call(method, setName.c_str(), nullptr, nullptr, level, 0, 2, 0);
}
// Both later strings are null, so the numbers take their places: set PRAWN, level 3 and score 120
// arrive as 'PRAWN', 3, 120.
void callScore(const char* method, const std::string& setName, int level, int score) {
    reef_platform_call(method, setName.c_str(), nullptr, nullptr, level, score, 3, 0);
}

}  // namespace

void SDKInterface::showInters(const std::string& placement) { call("showInterstitial", placement); }
void SDKInterface::showExcitationInterstitial(const std::string& placement) {
    call("showExcitationInterstitial", placement);
}
void SDKInterface::showExcitationAd(const std::string& placement) { call("showExcitation", placement); }
bool SDKInterface::hasRewardAd(const std::string& placement) {
    return call("hasRewardAd", placement, g_rewardReadyWithoutPlatform ? 1 : 0) != 0;
}
void SDKInterface::setRewardReadyWithoutPlatform(bool ready) { g_rewardReadyWithoutPlatform = ready; }
void SDKInterface::getNativeIconAdUrl() { call("getNativeIconAdUrl"); }
void SDKInterface::onNativeIconAdShow() { call("onNativeIconAdShow"); }
void SDKInterface::onNativeIconAdClick() { call("onNativeIconAdClick"); }

// This query and the two after it fall back to 1, so they answer true unless the page says
// otherwise.
bool SDKInterface::isOpen(const std::string& switchName) { return call("isOpen", switchName, 1) != 0; }
bool SDKInterface::isIncludeAd() { return call("isIncludeAd", 1) != 0; }
bool SDKInterface::isOppoChannel() { return call("isOppoChannel", 1) != 0; }

void SDKInterface::vibrate(const std::string& pattern) { call("vibrate", pattern); }
void SDKInterface::moveGame() { call("moveGame"); }
void SDKInterface::gameOut() { call("GameOut"); }
void SDKInterface::showUserCenter() { call("showUserCenter"); }

void SDKInterface::UnlockStage(const std::string& setName, int level) { callLevel("UnlockStage", setName, level); }
void SDKInterface::startLevel(const std::string& setName, int level) { callLevel("UMStartLevel", setName, level); }
void SDKInterface::finishLevel(const std::string& setName, int level, int score) {
    callScore("UMFinishLevel", setName, level, score);
}
void SDKInterface::failLevel(const std::string& setName, int level, int score) {
    callScore("UMFailLevel", setName, level, score);
}
void SDKInterface::UMExit(const std::string& setName, int level, int score) { callScore("UMExit", setName, level, score); }
// c_str() is not null even for an empty text, so empty values still arrive as strings and not as
// the number 0.
void SDKInterface::UMSaveProps(const std::string& items, const std::string& category, const std::string& extra) {
    reef_platform_call("UMSaveProps", items.c_str(), category.c_str(), extra.c_str(), 0, 0, 3, 0);
}

// The answers, as the Java layer's native callbacks.
extern "C" {

EMSCRIPTEN_KEEPALIVE void reef_VideoCallBack(int result, int detail) { platformAnswer::video(result, detail); }
EMSCRIPTEN_KEEPALIVE void reef_HasCallBack(int result, int detail) { platformAnswer::has(result, detail); }
// A null pointer becomes an empty text; this answer and the next go to the same handler.
EMSCRIPTEN_KEEPALIVE void reef_getUrlCallback(const char* text) { platformAnswer::text(text ? text : ""); }
EMSCRIPTEN_KEEPALIVE void reef_DataCallback(const char* text) { platformAnswer::text(text ? text : ""); }
EMSCRIPTEN_KEEPALIVE void reef_gotoMarketCallBack() { platformAnswer::gotoMarket(); }

}  // extern "C"
