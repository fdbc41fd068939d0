/*
 * Maps the ad placement and switch enums to their Java names by using the enum value as an index
 * into a table.
 */
#include "platform/SdkNames.h"

#include <array>
#include <cstddef>

namespace {

template <std::size_t N, class E>
const char* lookup(const std::array<const char*, N>& table, E value) {
    // A negative value wraps to a huge index, so the one comparison rejects both ends of the
    // range.
    auto i = static_cast<std::size_t>(value);
    return i < N ? table[i] : "";
}

constexpr std::array<const char*, 5> kRewardPlacements{"hint", "RAOver1", "RAOver2", "RAShop", "RANone"};
// The order must follow InterstitialType: rewardedLevel is 6 and picks "level".
constexpr std::array<const char*, 9> kInterstitialPlacements{
    "interstitialOver", "interstitialAchievement", "interstitialDailyCheck", "interstitialDailyMission",
    "interstitialNone", "achievement",            "level",                  "restart",
    "setting"};
constexpr std::array<const char*, 4> kSwitches{"incentive_ad_2", "kefu", "wechat", "showMarket"};

}  // namespace

const char* placementText(RewardADType type) { return lookup(kRewardPlacements, type); }
const char* placementText(InterstitialType type) { return lookup(kInterstitialPlacements, type); }
const char* switchText(SwitchType type) { return lookup(kSwitches, type); }
