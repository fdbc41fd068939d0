/*
 * Follows a rewarded video request from playRewardAD to its answer: the overlay put on the running
 * scene, its five-second life, and the "RewardADCallBack" notification. The overlay and the
 * request end separately, since the overlay can expire or go with its scene while the request
 * still waits. An answer settles the request, and only result 1 notifies.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ServiceFixture.h"
#include "engine/base/NotificationCenter.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace {

class RewardVideo : public ServiceTest {
 protected:
    // A node on the running scene that counts "RewardADCallBack".
    int& observe() {
        counts.push_back(0);
        size_t slot = counts.size() - 1;
        eng::Node* n = eng::Node::create();
        // The callback holds the index of its counter and looks it up on each notification.
        eng::NotificationCenter::instance().addObserver(n, "RewardADCallBack", [this, slot](eng::Ref*) { ++counts[slot]; });
        scene->addChild(n);
        return counts[slot];
    }
    // False both when there is no overlay and when it hangs on some other scene.
    bool overlayOnScene() const {
        eng::Node* panel = sdk->getLoadingLayer();
        return panel && panel->getParent() == scene;
    }
    std::deque<int> counts;  // stable references
};

TEST_F(RewardVideo, OverlayDimsTheWindowSwallowsTouchesAndTurnsTheLoadingPicture) {
    // The width stays 800 and the height follows the window, 800 × 800 / 600, so an overlay sized
    // from the 1280 design height would fail the size check.
    eng::Stage::instance().setFrameSize({600, 800});  // a window of 800 × 1066.67 design points
    const eng::Size win = eng::Stage::instance().getWinSize();
    int behind = 0;
    auto* listener = eng::TouchListener::create();
    // Counts each touch that gets through to the scene under the overlay, and claims it.
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++behind, true; };
    eng::Stage::instance().events().addListener(listener, scene);

    EXPECT_EQ(sdk->getRewardType(), RewardADType::none);
    sdk->playRewardAD(RewardADType::over1);
    EXPECT_EQ(sdk->getRewardType(), RewardADType::over1);

    auto* panel = dynamic_cast<eng::LayerColor*>(sdk->getLoadingLayer());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), scene);
    EXPECT_EQ(panel->getLocalZOrder(), 100);
    EXPECT_EQ(panel->getContentSize(), win);
    EXPECT_EQ(panel->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(panel->getOpacity(), 100);
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    auto* spinner = dynamic_cast<eng::Sprite*>(panel->getChildren()[0]);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(spinner->getPositionX(), 0.5f * win.width);
    EXPECT_FLOAT_EQ(spinner->getPositionY(), 0.6f * win.height);

    // 90 frames are 1.5 seconds, so a half turn means 120 degrees a second.
    frames(90);
    EXPECT_NEAR(spinner->getRotation(), 180.0f, 0.01f);
    eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::began, {400, 100});
    eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::ended, {400, 100});
    EXPECT_EQ(behind, 0);
}

TEST_F(RewardVideo, OverlayGoesAfterFiveSecondsWithoutAnAnswer) {
    int& rewards = observe();
    sdk->playRewardAD(RewardADType::hint);
    // One frame short of five seconds, so the overlay must still be there; the next frame takes it
    // away.
    frames(299);
    EXPECT_TRUE(overlayOnScene());
    frames(1);
    EXPECT_EQ(sdk->getLoadingLayer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the observer only
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardVideo, ResultOneRemovesTheOverlayAndNotifiesEveryObserverOnce) {
    int& first = observe();
    int& second = observe();
    sdk->playRewardAD(RewardADType::hint);
    sdk->OnGetVideoResponse(1, 0);
    // No frame has run since the answer: the overlay goes within the call itself.
    EXPECT_EQ(sdk->getLoadingLayer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(logCount("send RewardADCallBack"), 1);
}

// The request is made anew for each result, because any answer settles the one before it.
TEST_F(RewardVideo, AnyOtherResultOnlyRemovesTheOverlay) {
    int& rewards = observe();
    for (int result : {0, 2, -1}) {
        sdk->playRewardAD(RewardADType::shop);
        sdk->getRewardADResult(result);
        EXPECT_EQ(sdk->getLoadingLayer(), nullptr) << result;
    }
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(logCount("fail"), 3);
}

TEST_F(RewardVideo, TheFirstAnswerSettlesTheRequestAndCarriesItsAsker) {
    std::vector<eng::Ref*> payloads;
    eng::Node* asker = eng::Node::create();
    scene->addChild(asker);
    eng::NotificationCenter::instance().addObserver(asker, "RewardADCallBack",
                                                    [&](eng::Ref* p) { payloads.push_back(p); });
    sdk->getRewardADResult(1);  // nobody asked
    sdk->playRewardAD(RewardADType::shop, asker);
    EXPECT_TRUE(sdk->hasOutstandingVideo());
    // 400 frames pass the overlay's limit of 300.
    frames(400);  // the overlay has gone; the request still waits for its answer
    sdk->getRewardADResult(1);
    sdk->getRewardADResult(1);
    EXPECT_EQ(payloads, std::vector<eng::Ref*>{asker});
    EXPECT_FALSE(sdk->hasOutstandingVideo());
    // The two ignored answers are the one before the request and the repeat after it.
    EXPECT_EQ(logCount("video answer 1 without a request: ignored"), 2);

    // Declined, then earned after the asker has gone: nothing for the first, no asker for the second.
    sdk->playRewardAD(RewardADType::shop, asker);
    // The refusal settles the request, so the 1 that follows finds none and adds no payload.
    sdk->getRewardADResult(0);
    sdk->getRewardADResult(1);
    EXPECT_EQ(payloads.size(), 1u);
    eng::Node* gone = eng::Node::create();
    scene->addChild(gone);
    sdk->playRewardAD(RewardADType::hint, gone);
    // Once the asker is gone the notification still goes out, but carries null instead of a
    // pointer to a dead node.
    gone->removeFromParent();
    frames(1);
    sdk->getRewardADResult(1);
    EXPECT_EQ(payloads, (std::vector<eng::Ref*>{asker, nullptr}));
}

TEST_F(RewardVideo, ASecondRequestReplacesTheOverlayAndTheFirstStillExpires) {
    sdk->playRewardAD(RewardADType::hint);
    eng::Node* first = sdk->getLoadingLayer();
    frames(120);
    sdk->playRewardAD(RewardADType::over2);
    eng::Node* second = sdk->getLoadingLayer();
    EXPECT_NE(first, second);
    // 120 + 180 makes 300 frames for the first overlay and only 180 for the second, so the first
    // one's expiry must leave the second in place. The next 120 frames complete the second one's
    // own five seconds.
    frames(180);  // the first one's 5 s
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(sdk->getLoadingLayer(), second);
    frames(120);
    EXPECT_EQ(sdk->getLoadingLayer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(RewardVideo, AnswerAfterTheSceneWasReplacedStillRewards) {
    sdk->playRewardAD(RewardADType::hint);
    eng::Scene* next = eng::Scene::create();
    eng::Stage::instance().replaceScene(next);
    frames(1);  // the old scene and its overlay are gone
    EXPECT_EQ(sdk->getLoadingLayer(), nullptr);
    // observe() hangs its node on this member, so it must name the running scene.
    scene = next;
    int& rewards = observe();
    sdk->getRewardADResult(1);
    EXPECT_EQ(rewards, 1);
}

// With no scene there is nothing to hold an overlay, yet the type is recorded and the answer is
// still sent on. No node can observe here, so the log line stands in for a counter.
TEST_F(RewardVideo, WithoutARunningSceneTheRequestStillGoesOut) {
    eng::Stage::instance().reset();
    sdk->playRewardAD(RewardADType::shop);
    EXPECT_EQ(sdk->getLoadingLayer(), nullptr);
    EXPECT_EQ(sdk->getRewardType(), RewardADType::shop);
    sdk->getRewardADResult(1);
    EXPECT_EQ(logCount("send RewardADCallBack"), 1);
}

}  // namespace
