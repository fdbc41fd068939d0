/*
 * Stands between the screens and SDKInterface and keeps the state those stateless calls lack: the
 * open video request, its asker, the overlay and the target of late answers. playRewardAD fills
 * the video state before it calls the platform, and getRewardADResult clears it. Text and has
 * answers go to callbacks stored at registration. The remaining calls are passed on, some after a
 * check or a log line.
 */
#include "platform/SDKUtil.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "platform/RewardLoadingLayer.h"
#include "platform/SDKInterface.h"

namespace {

// getInstance and destroyInstance share this one reference, which is made on first use.
eng::RefPtr<SDKUtil>& holder() {
    static eng::RefPtr<SDKUtil> instance;
    return instance;
}

void appendJsonString(std::string& out, const std::string& text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
}

}  // namespace

SDKUtil* SDKUtil::getInstance() {
    eng::RefPtr<SDKUtil>& instance = holder();
    if (!instance) {
        auto* made = new SDKUtil();
        // The new object starts with one reference and the holder adds a second, so the release
        // takes 2 back to 1. Releasing first would destroy it.
        instance.reset(made);
        made->release();  // the holder keeps the only reference
    }
    return instance.get();
}

void SDKUtil::destroyInstance() { holder().reset(nullptr); }

// --- Rewarded videos

void SDKUtil::playRewardAD(RewardADType type, eng::Ref* asker) {
    // A second request overwrites the type and asker of the first, so one answer settles only the
    // latest.
    m_rewardType = type;
    m_videoOutstanding = true;
    m_videoAsker.reset(asker);
    // The callback looks the instance up again instead of capturing `this`, which may have been
    // destroyed while the panel was up. Expiry removes only the overlay: the request stays open,
    // and a video answered after 7 seconds still counts.
    eng::Node* panel = reward_loading::show([](eng::Node* expired) {
        SDKUtil* sdk = SDKUtil::getInstance();
        // An older panel that expires must not clear the record of a newer one.
        if (sdk->m_loadingLayer.get() == expired) sdk->m_loadingLayer.reset(nullptr);
    });
    m_loadingLayer.reset(panel);
    SDKInterface::showExcitationAd(placementText(type));
}

void SDKUtil::OnGetVideoResponse(int result, int /*detail*/) { getRewardADResult(result); }

void SDKUtil::getRewardADResult(int result) {
    // Done before the request is checked, so even an unasked answer takes the overlay away.
    if (eng::Node* panel = m_loadingLayer.get()) {
        m_loadingLayer.reset(nullptr);
        panel->removeFromParent();
    }
    if (!m_videoOutstanding) {
        eng::log("video answer %d without a request: ignored", result);
        return;
    }
    m_videoOutstanding = false;
    if (result == 1) {
        // The asker is read out and its slot cleared before the post, because observers run inside
        // it and may request another video; clearing afterwards would wipe that new request.
        eng::Ref* asker = m_videoAsker.get();
        m_videoAsker.reset(nullptr);
        eng::log("send RewardADCallBack");
        eng::NotificationCenter::instance().post("RewardADCallBack", asker);
    } else {
        m_videoAsker.reset(nullptr);
        eng::log("fail");
    }
}

bool SDKUtil::hasRewardAD(RewardADType type) {
    // With ads excluded the platform is not asked at all.
    return isIncludeAd() && SDKInterface::hasRewardAd(placementText(type));
}

// --- Interstitials

void SDKUtil::showInterstitialIfAllowed(InterstitialType type, void (*show)(const std::string&)) {
    // Both kinds of interstitial pass this one check and differ only in the function given as
    // `show`.
    if (isIncludeAd() && isOpen(SwitchType::mainAd)) {
        eng::log("show inters success!");
        show(placementText(type));
    } else {
        eng::log("failed to show inters because isIncludedAd is false or the SWITCH_MAIN_AD is closed !");
    }
}

void SDKUtil::addInterstitialEvent(InterstitialType type) { showInterstitialIfAllowed(type, &SDKInterface::showInters); }

void SDKUtil::showExcitationInterstitial(InterstitialType type) {
    showInterstitialIfAllowed(type, &SDKInterface::showExcitationInterstitial);
}

// --- Switches and services

bool SDKUtil::isOpen(SwitchType type) { return SDKInterface::isOpen(switchText(type)); }
bool SDKUtil::isIncludeAd() { return SDKInterface::isIncludeAd(); }
bool SDKUtil::isOppoChannel() { return SDKInterface::isOppoChannel(); }
void SDKUtil::vibrate(Vibration kind) {
    // The refused pattern buzzes for 40 ms, rests for 60 and buzzes for 40, 140 ms in all.
    const char* pattern = kind == Vibration::dropAccepted ? "15" : "40,60,40";
    eng::log("vibrate %s", pattern);
    SDKInterface::vibrate(pattern);
}
void SDKUtil::moveGame() { SDKInterface::moveGame(); }
void SDKUtil::gameOut() { SDKInterface::gameOut(); }
void SDKUtil::showUserCenter() { SDKInterface::showUserCenter(); }

// --- Platform answers

void SDKUtil::requestIcon(eng::Ref* target, TextCallback callback) {
    eng::log("getNativeIconAdUrl success");
    // Target and callback are stored before the platform is asked, so the answer finds them in
    // place.
    m_target.reset(target);
    m_textCallback = std::move(callback);
    SDKInterface::getNativeIconAdUrl();
}

void SDKUtil::OnTextResponse(const std::string& text) {
    if (!m_textCallback) return;
    eng::Ref* target = m_target.get();
    if (!target) {
        eng::log("text answer dropped: its screen is gone");
        return;
    }
    // Calling the member directly would let a new registration replace the function while it is
    // still running.
    TextCallback callback = m_textCallback;  // the callback may register anew
    callback(target, std::string(text));
}

void SDKUtil::OnGetHasResponse(int result, int /*detail*/) {
    eng::log("getHasResult : %d", result);
    if (!m_hasCallback) return;
    if (eng::Ref* target = m_target.get()) {
        // Copied for the same reason as in OnTextResponse.
        HasCallback callback = m_hasCallback;
        callback(target, result);
    }
}

void SDKUtil::onNativeIconAdShow() { SDKInterface::onNativeIconAdShow(); }
void SDKUtil::onNativeIconAdClick() { SDKInterface::onNativeIconAdClick(); }

// --- Analytics

void SDKUtil::UnlockStage(const std::string& setName, int level) {
    eng::log("Unlock Level:%s-%d", setName.c_str(), level);
    SDKInterface::UnlockStage(setName, level);
}

void SDKUtil::startLevel(const std::string& setName, int level) {
    eng::log("Start Level:%s-%d", setName.c_str(), level);
    SDKInterface::startLevel(setName, level);
}

void SDKUtil::finishLevel(const std::string& setName, int level, int score) {
    eng::log("Finish Level:%s-%d and Score Is %d", setName.c_str(), level, score);
    SDKInterface::finishLevel(setName, level, score);
}

void SDKUtil::failLevel(const std::string& setName, int level, int score) {
    eng::log("Fail Level:%s-%d and Score Is %d", setName.c_str(), level, score);
    SDKInterface::failLevel(setName, level, score);
}

void SDKUtil::UMExit(const std::string& setName, int level, int score) {
    eng::log("Exit Level:%s-%d and Score Is %d", setName.c_str(), level, score);
    SDKInterface::UMExit(setName, level, score);
}

// The id a"b with a count of 2 gives [{"propsId":"a\"b","propsLeft":2}]; the count is written as a
// bare number.
std::string SDKUtil::propsItemsText(const std::string& itemId, int count) {
    std::string out = "[{\"propsId\":\"";
    appendJsonString(out, itemId);
    out += "\",\"propsLeft\":" + std::to_string(count) + "}]";
    return out;
}

void SDKUtil::UMSaveProps(const std::string& itemId, int count, const std::string& category,
                          const std::string& extra) {
    std::string items = propsItemsText(itemId, count);
    // Logged through "%s" because an id may contain a percent sign, which must not be read as a
    // format.
    eng::log("%s", items.c_str());
    SDKInterface::UMSaveProps(items, category, extra);
}
