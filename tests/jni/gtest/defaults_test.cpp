// Without a Java machine every platform call answers its default and void calls do nothing.
#include <gtest/gtest.h>

#include <functional>

#include "ServiceFixture.h"
#include "platform/JavaBridge.h"
#include "platform/SDKInterface.h"

namespace {

using Defaults = ServiceTest;

// With no Java machine the switches answer true and the reward-ad queries false. The queries are
// asked both of the static interface and through the service.
TEST_F(Defaults, EveryAnswerIsItsDefault) {
    // The defaults hold only while no machine is registered, so this comes first.
    ASSERT_EQ(jni::javaVM(), nullptr);
    struct Case {
        const char* what;
        std::function<bool()> ask;
        bool expected;
    };
    const Case cases[] = {
        {"isOpen", [] { return SDKInterface::isOpen("incentive_ad_2"); }, true},
        {"hasRewardAd", [] { return SDKInterface::hasRewardAd("hint"); }, false},
        {"isIncludeAd", [] { return SDKInterface::isIncludeAd(); }, true},
        {"isOppoChannel", [] { return SDKInterface::isOppoChannel(); }, true},
        {"service isOpen", [this] { return sdk->isOpen(SwitchType::kefu); }, true},
        {"service hasRewardAD", [this] { return sdk->hasRewardAD(RewardADType::shop); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ask(), c.expected) << c.what;
}

// The void calls return nothing to compare, so getting past them is the check; only the
// interstitials leave a line to count.
TEST_F(Defaults, VoidCallsAreSkippedAndInterstitialsFollowTheDefaults) {
    SDKInterface::showInters("interstitialOver");
    SDKInterface::showExcitationAd("hint");
    SDKInterface::getNativeIconAdUrl();
    SDKInterface::gameOut();
    SDKInterface::UMSaveProps("[]", "stage", "");
    sdk->addInterstitialEvent(InterstitialType::over);
    sdk->showExcitationInterstitial(InterstitialType::rewardedSetting);
    // Nothing clears the log between the calls, so this is the total for the whole test.
    EXPECT_EQ(logCount("show inters success!"), 2);
}

}  // namespace
