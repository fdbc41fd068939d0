// The placement and switch names of the platform layer, passed to Java unchanged.
#pragma once

enum class RewardADType { hint = 0, over1 = 1, over2 = 2, shop = 3, none = 4 };

enum class InterstitialType {
    over = 0,              // results screen, plain
    achievement = 1,       // hint reward dialog, by reward source
    dailyCheck = 2,
    dailyMission = 3,
    none = 4,
    rewardedAchievement = 5,  // rewarded interstitials
    rewardedLevel = 6,
    rewardedRestart = 7,
    rewardedSetting = 8,
};

// What a vibration tells the hand.
enum class Vibration { dropAccepted, dropRefused };

enum class SwitchType { mainAd = 0, kefu = 1, wechat = 2, showMarket = 3 };

// "hint", "RAOver1", "RAOver2", "RAShop", "RANone".
const char* placementText(RewardADType type);
// "interstitialOver" … "interstitialNone", "achievement", "level", "restart", "setting".
const char* placementText(InterstitialType type);
// "incentive_ad_2", "kefu", "wechat", "showMarket".
const char* switchText(SwitchType type);
