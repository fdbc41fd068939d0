// The game's calls into the phone's Java platform layer: one operation per static
// method of the SDK class. Stateless. When a method cannot be found (no Java machine,
// a class that lacks it) void operations do nothing and the others answer their
// default: isOpen true, hasRewardAd false, isIncludeAd true, isOppoChannel true.
// A method that throws gives the same default.
#pragma once

#include <string>

inline constexpr const char* SDKJavaClassName = "com/harbourlume/HarbourLumeSdk";

class SDKInterface {
 public:
    // --- Advertising.
    static void showInters(const std::string& placement);
    static void showExcitationInterstitial(const std::string& placement);
    static void showExcitationAd(const std::string& placement);  // answered later on VideoCallBack
    static bool hasRewardAd(const std::string& placement);
    static void getNativeIconAdUrl();  // answered later on getUrlCallback or DataCallback
    static void onNativeIconAdShow();
    static void onNativeIconAdClick();

    // --- Switches and platform facts.
    static bool isOpen(const std::string& switchName);
    static bool isIncludeAd();
    static bool isOppoChannel();

    // --- Services.
    // Vibrates for the pattern "on,off,on..." in milliseconds, where the platform can.
    static void vibrate(const std::string& pattern);
    static void moveGame();
    static void gameOut();
    static void showUserCenter();

    // --- Analytics.
    static void UnlockStage(const std::string& setName, int level);
    static void startLevel(const std::string& setName, int level);
    static void finishLevel(const std::string& setName, int level, int score);
    static void failLevel(const std::string& setName, int level, int score);
    static void UMExit(const std::string& setName, int level, int score);
    static void UMSaveProps(const std::string& items, const std::string& category, const std::string& extra);

    // --- Stand-in: what hasRewardAd answers when its method is missing (false unless
    // set), so that a run without a platform layer can offer videos (tests).
    static void setRewardReadyWithoutPlatform(bool ready);
};
