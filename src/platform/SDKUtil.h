// The one object through which the screens use the platform layer.
//
// Rewarded videos show a blocking loading overlay and announce an earned reward with
// the notification "RewardADCallBack". One request is outstanding at a time: its
// first answer settles it, and an earned video posts the notification with the
// screen that asked as its payload, so only that screen grants; further answers,
// and answers nobody asked for, are logged and grant nothing. Interstitials are
// shown only with ads included and the main ad switch open; analytics events are
// logged and forwarded.
//
// Late answers: the platform answers some requests (the recommended-icon path) long
// after they were made. The registered target is held weakly, so an answer that
// arrives after its screen was destroyed is dropped; the loading overlay is held
// weakly too, so a scene replaced under it leaves nothing dangling.
//
// Created on first use, destroyed at exit; main thread only (the platform's
// callbacks hand their answers over to it, see PlatformAnswers.h).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "platform/SdkNames.h"

class SDKUtil : public eng::Ref {
 public:
    static SDKUtil* getInstance();
    // Drops the instance; the next getInstance makes a fresh one (tests).
    static void destroyInstance();

    // --- Rewarded videos. The outcome arrives on OnGetVideoResponse. `asker` (held
    // weakly) is the payload of the reward notification; a new request replaces the
    // outstanding one.
    void playRewardAD(RewardADType type, eng::Ref* asker = nullptr);
    void OnGetVideoResponse(int result, int detail);
    // Removes the overlay; with a request outstanding it settles it, and result 1 posts
    // "RewardADCallBack" (observers run inside) carrying the asker, or none once it is gone.
    void getRewardADResult(int result);
    bool hasOutstandingVideo() const { return m_videoOutstanding; }
    bool hasRewardAD(RewardADType type);
    RewardADType getRewardType() const { return m_rewardType; }
    eng::Node* getLoadingLayer() const { return m_loadingLayer.get(); }

    // --- Interstitials: shown only when ads are included and "incentive_ad_2" is open.
    void addInterstitialEvent(InterstitialType type);
    void showExcitationInterstitial(InterstitialType type);

    // --- Switches, platform facts and services.
    bool isOpen(SwitchType type);
    bool isIncludeAd();
    bool isOppoChannel();
    // A short buzz for an accepted drop, two for a refused one; logged as "vibrate <pattern>".
    void vibrate(Vibration kind);
    void moveGame();
    void gameOut();
    void showUserCenter();

    // --- Platform answers and the callbacks they go to. A registration replaces the
    // target of every slot; slots stay set after an answer.
    template <class T>
    void getNativeIconAdUrl(T* target, void (T::*callback)(const std::string&)) {
        requestIcon(target, [callback](eng::Ref* t, const std::string& text) { (static_cast<T*>(t)->*callback)(text); });
    }
    template <class T>
    void setHasCallback(T* target, void (T::*callback)(int)) {
        m_target.reset(target);
        m_hasCallback = [callback](eng::Ref* t, int result) { (static_cast<T*>(t)->*callback)(result); };
    }
    void OnTextResponse(const std::string& text);
    void OnGetHasResponse(int result, int detail);
    void onNativeIconAdShow();
    void onNativeIconAdClick();

    // --- Analytics.
    void UnlockStage(const std::string& setName, int level);
    void startLevel(const std::string& setName, int level);
    void finishLevel(const std::string& setName, int level, int score);
    void failLevel(const std::string& setName, int level, int score);
    void UMExit(const std::string& setName, int level, int score);
    // Sends [{"propsId":"<id>","propsLeft":<count>}] with the category and extra text.
    void UMSaveProps(const std::string& itemId, int count, const std::string& category, const std::string& extra);
    // That items text; the id is escaped, so any id gives valid JSON of any length.
    static std::string propsItemsText(const std::string& itemId, int count);

 private:
    using TextCallback = std::function<void(eng::Ref*, const std::string&)>;
    using HasCallback = std::function<void(eng::Ref*, int)>;

    SDKUtil() = default;
    void requestIcon(eng::Ref* target, TextCallback callback);
    void showInterstitialIfAllowed(InterstitialType type, void (*show)(const std::string&));

    eng::WeakPtr<eng::Ref> m_target;
    HasCallback m_hasCallback;
    TextCallback m_textCallback;
    eng::WeakPtr<eng::Node> m_loadingLayer;
    RewardADType m_rewardType = RewardADType::none;  // of the last request
    bool m_videoOutstanding = false;
    eng::WeakPtr<eng::Ref> m_videoAsker;
};
