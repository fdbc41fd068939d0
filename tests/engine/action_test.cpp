#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"

using namespace eng;

namespace {

struct TimingCase {
    const char* name;
    std::function<Action*(std::vector<std::string>& log)> make;
    int doneFrame;  // first frame (of 1/60 s) after which the action has finished
};

// Frame-accurate completion of single and chained steps.
class ActionTiming : public StageTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, FinishesInTheFrameItsTimeRunsOut) {
    std::vector<std::string> log;
    Node* node = Node::create();
    scene->addChild(node);
    bool finished = false;
    node->runAction(sequence({GetParam().make(log), callFunc([&] { finished = true; })}));
    for (int frame = 1; frame <= GetParam().doneFrame + 2; ++frame) {
        frames(1);
        EXPECT_EQ(finished, frame >= GetParam().doneFrame) << GetParam().name << " frame " << frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTiming,
    ::testing::Values(
        TimingCase{"move 1 s", [](auto&) { return moveTo(1.0f, {10, 0}); }, 60},
        TimingCase{"delay 0.5 s", [](auto&) { return delay(0.5f); }, 30},
        TimingCase{"zero duration", [](auto&) { return moveBy(0, {1, 1}); }, 1},
        TimingCase{"instant", [](auto&) { return show(); }, 1},
        // 0.25 + 0.25 + 0.5: leftovers carried, so exactly 60 frames, not 61 or 62.
        TimingCase{"chained", [](auto&) { return sequence({delay(0.25f), fadeOut(0.25f), moveBy(0.5f, {1, 0})}); }, 60},
        // Durations that are not whole frames: 0.1 × 7 = 0.7 s = 42 frames.
        TimingCase{"seven tenths", [](auto&) { return repeat(delay(0.1f), 7); }, 42},
        TimingCase{"spawn takes the longest", [](auto&) { return spawn({delay(0.2f), scaleTo(0.5f, 2)}); }, 30},
        TimingCase{"repeat 3 × 0.2 s", [](auto&) { return repeat(rotateBy(0.2f, 90), 3); }, 36},
        TimingCase{"eased", [](auto&) { return easeSineInOut(moveBy(0.3f, {5, 5})); }, 18}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

class Actions : public StageTest {};

TEST_F(Actions, InterpolateAndLandExactly) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setPosition(0, 0);
    n->runAction(moveTo(1.0f, {60, -30}));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(n->getPositionY(), -15, 1e-3);
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(60, -30));

    n->runAction(spawn({scaleTo(0.5f, 2.0f, 0.5f), fadeTo(0.5f, 100), tintTo(0.5f, 250, 250, 255),
                        rotateTo(0.5f, 90)}));
    frames(30);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_EQ(n->getColor(), (Color3B{250, 250, 255}));
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
}

TEST_F(Actions, SineEaseIsSlowAtBothEnds) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(easeSineInOut(moveBy(1.0f, {100, 0})));
    frames(6);
    EXPECT_LT(n->getPositionX(), 10 * 0.5f);  // linear would be 10
    frames(24);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

TEST_F(Actions, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    Node* n = Node::create();
    scene->addChild(n);
    int rounds = 0;
    n->runAction(repeatForever(sequence({delay(0.1f), callFunc([&] { ++rounds; })})));
    frames(60);
    EXPECT_EQ(rounds, 10);
}

// A forever-step inside a chain keeps the chain running (it never hands on).
TEST_F(Actions, RepeatForeverInsideASequence) {
    Node* n = Node::create();
    scene->addChild(n);
    bool after = false;
    n->runAction(sequence({moveBy(0.5f, {0, -100}), repeatForever(sequence({fadeOut(0.5f), fadeTo(0.5f, 100)})),
                           callFunc([&] { after = true; })}));
    frames(60);
    EXPECT_EQ(n->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_FALSE(after);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
}

TEST_F(Actions, PlaceShowHideAndRemoveSelf) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(sequence({hide(), place({5, 6})}));
    frames(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    n->runAction(sequence({show(), delay(0.1f), removeSelf()}));
    frames(1);
    EXPECT_TRUE(n->isVisible());
    frames(6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Actions, StoppingAllActionsStopsChainsMidway) {
    Node* n = Node::create();
    scene->addChild(n);
    bool called = false;
    n->runAction(sequence({moveBy(0.5f, {10, 0}), callFunc([&] { called = true; })}));
    frames(15);
    n->stopAllActions();
    frames(60);
    EXPECT_FALSE(called);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
}

// A step that removes its node (and so stops the chain) must not run the steps after it,
// and the node must stay valid until the step has returned.
TEST_F(Actions, RemovalInTheMiddleOfAChain) {
    Node* n = Node::create();
    scene->addChild(n);
    WeakPtr<Node> weak(n);
    bool after = false;
    n->runAction(sequence({delay(0.1f), callFunc([n] { n->removeFromParent(); }), callFunc([&] { after = true; })}));
    frames(6);
    EXPECT_FALSE(after);
    EXPECT_FALSE(weak);  // released at the end of that frame
}

TEST_F(Actions, NodeOffStageHoldsItsActionsUntilItEnters) {
    Node* n = Node::create();
    n->retain();
    n->runAction(moveBy(0.1f, {10, 0}));
    frames(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    frames(6);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    n->release();
}

}  // namespace
