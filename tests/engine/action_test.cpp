#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"

using namespace eng;

namespace {

// Float frame times never sum to real time: 1/60 as a float is a hair long, the float just
// below it a hair short. An end reached a hair short still counts in that frame.
const float kLongFrame = 1.0f / 60;
const float kShortFrame = std::nextafter(1.0f / 60, 0.0f);

void run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Stage::instance().step(dt);
}
const char* frameKind(float dt) { return dt < kLongFrame ? "short frames" : "long frames"; }

struct TimingCase {
    const char* name;
    std::function<Action*(std::vector<std::string>& log)> make;
    int doneFrame;  // first frame (of 1/60 s) after which the action has finished
};

// Frame-accurate completion of single and chained steps.
class ActionTiming : public StageTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, FinishesInTheFrameItsTimeRunsOut) {
    for (float dt : {kLongFrame, kShortFrame}) {
        std::vector<std::string> log;
        Node* node = Node::create();
        scene->addChild(node);
        bool finished = false;
        node->runAction(sequence({GetParam().make(log), callFunc([&] { finished = true; })}));
        for (int frame = 1; frame <= GetParam().doneFrame + 2; ++frame) {
            run(1, dt);
            bool due = frame >= GetParam().doneFrame;
            EXPECT_EQ(finished, due) << GetParam().name << " frame " << frame << ", " << frameKind(dt);
            EXPECT_EQ(node->getNumberOfRunningActions(), due ? 0 : 1) << GetParam().name << " frame " << frame << ", " << frameKind(dt);
        }
        node->removeFromParent();
    }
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

// A tint by a change starts from the colour the node has when the tint starts, each time it
// runs, and stops at the ends of a channel.
TEST_F(Actions, TintByChangesTheColourItStartsFrom) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setColor({100, 200, 50});
    RefPtr<TintTo> tint(tintBy(0.5f, 100, -100, 10));  // kept to be run a second time
    n->runAction(tint->clone());
    frames(15);
    EXPECT_EQ(n->getColor(), (Color3B{150, 150, 55}));
    frames(15);
    EXPECT_EQ(n->getColor(), (Color3B{200, 100, 60}));
    n->runAction(tint.get());
    frames(30);
    EXPECT_EQ(n->getColor(), (Color3B{255, 0, 70}));
}

// Each of the blinks is a time hidden then a time shown; afterwards the node is as visible as
// it was before.
TEST_F(Actions, BlinkHidesAndShowsItsTimesThenRestoresVisibility) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown before" : "hidden before");
        Node* n = Node::create();
        scene->addChild(n);
        n->setVisible(visible);
        n->runAction(blink(1.0f, 3));
        std::string seen;  // a letter a frame: '-' hidden, '#' shown
        for (int frame = 0; frame < 59; ++frame) {
            frames(1);
            seen += n->isVisible() ? '#' : '-';
        }
        std::string shape;  // runs of one letter as one letter
        for (char c : seen)
            if (shape.empty() || shape.back() != c) shape += c;
        EXPECT_EQ(shape, "-#-#-#") << seen;
        EXPECT_NEAR(std::count(seen.begin(), seen.end(), '-'), 30, 3) << seen;
        frames(1);
        EXPECT_EQ(n->isVisible(), visible);
        frames(10);
        EXPECT_EQ(n->isVisible(), visible) << "nothing changes once it is over";
    }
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

// Each step of a chain, and each member of a spawn, ends in the frame its time runs out,
// even when the frames add up a hair short of it.
TEST_F(Actions, StepsInsideAChainOrSpawnEndInTheirFrame) {
    for (float dt : {kLongFrame, kShortFrame}) {
        Node* n = Node::create();
        scene->addChild(n);
        int frame = 0;
        std::vector<int> calls;
        auto mark = [&] { return callFunc([&] { calls.push_back(frame); }); };
        n->runAction(sequence({delay(0.25f), mark(), moveBy(0.25f, {1, 0}), mark(), fadeOut(0.25f), mark(), delay(0.25f)}));
        Node* m = Node::create();
        scene->addChild(m);
        m->runAction(spawn({moveTo(0.5f, {60, 0}), scaleTo(0.5f, 2), delay(1.0f)}));
        for (frame = 1; frame <= 30; ++frame) run(1, dt);
        EXPECT_EQ(calls, (std::vector<int>{15, 30})) << frameKind(dt);
        EXPECT_EQ(m->getPositionX(), 60) << frameKind(dt);  // landed exactly, not a hair short
        EXPECT_EQ(m->getScale(), 2) << frameKind(dt);
        n->removeFromParent();
        m->removeFromParent();
    }
}

TEST_F(Actions, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    struct Case {
        float body;
        int rounds;  // in one second
    } cases[] = {{0.1f, 10}, {0.11f, 9}, {0.07f, 14}};
    for (const Case& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        int rounds = 0;
        n->runAction(repeatForever(sequence({delay(c.body), callFunc([&] { ++rounds; })})));
        frames(60);
        EXPECT_EQ(rounds, c.rounds) << c.body;
        n->removeFromParent();
    }
}

// Every round of a repeat starts its body afresh.
TEST_F(Actions, RepeatRunsItsBodyAgainFromTheStart) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(repeat(rotateBy(0.2f, 90), 3));
    frames(24);
    EXPECT_FLOAT_EQ(n->getRotation(), 180);
    frames(12);
    EXPECT_FLOAT_EQ(n->getRotation(), 270);

    int calls = 0;
    n->runAction(repeat(sequence({delay(0.1f), callFunc([&] { ++calls; })}), 3));
    n->runAction(repeat(callFunc([&] { calls += 100; }), 3));
    frames(1);
    EXPECT_EQ(calls, 300);
    frames(12);
    EXPECT_EQ(calls, 302);
    frames(30);
    EXPECT_EQ(calls, 303);
}

// The pop-in curve: past the end by a tenth at 0.58 s, then back onto it.
TEST_F(Actions, BackOutOvershootsByATenthThenSettles) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setScale(0);
    n->runAction(spawn({ease(moveBy(1.0f, {100, 0}), &curves::backOut), ease(scaleTo(1.0f, 1), &curves::backOut)}));
    float peak = 0, peakScale = 0;
    int peakFrame = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        if (n->getPositionX() > peak) {
            peak = n->getPositionX();
            peakFrame = frame;
        }
        peakScale = std::max(peakScale, n->getScale());
        if (frame == 30) {
            EXPECT_NEAR(n->getPositionX(), 108.77, 0.01);
        }
    }
    EXPECT_NEAR(peak, 110, 0.01);
    EXPECT_EQ(peakFrame, 35);
    EXPECT_NEAR(peakScale, 1.1, 1e-4);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getScale(), 1);
}

// RotateTo turns the short way round; its end is the target angle, give or take whole turns.
TEST_F(Actions, RotateToTakesTheShortWayRound) {
    struct Case {
        float from, to, midway;
    } cases[] = {{0, 90, 45},    {10, 350, 0},   {350, 10, 360}, {0, 270, -45},
                 {0, 190, -85},  {0, 170, 85},   {0, -270, 45},  {720, 30, 735}};
    for (const Case& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        n->setRotation(c.from);
        n->runAction(rotateTo(0.5f, c.to));
        frames(15);
        EXPECT_NEAR(n->getRotation(), c.midway, 1e-3) << c.from << " to " << c.to;
        frames(15);
        EXPECT_NEAR(std::remainder(n->getRotation() - c.to, 360.0f), 0, 1e-3) << c.from << " to " << c.to;
        n->removeFromParent();
    }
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

// A clone of a chain partway through runs every step afresh, short chains and long ones alike.
TEST_F(Actions, ClonedChainRunsEveryStepAfresh) {
    for (int steps : {1, 3, 4, 7}) {
        Node* original = Node::create();
        Node* copy = Node::create();
        scene->addChild(original);
        scene->addChild(copy);
        std::vector<Action*> moves;
        for (int i = 0; i < steps; ++i) moves.push_back(moveBy(0.1f, {static_cast<float>(1 << i), 0}));
        Action* chain = original->runAction(makeAction<Sequence>(moves));
        frames(4);
        copy->runAction(chain->clone());
        frames(6 * steps + 2);
        const float end = static_cast<float>((1 << steps) - 1);
        EXPECT_EQ(original->getPositionX(), end) << steps << " steps";
        EXPECT_EQ(copy->getPositionX(), end) << steps << " steps";
        EXPECT_EQ(copy->getNumberOfRunningActions(), 0) << steps << " steps";
        original->removeFromParent();
        copy->removeFromParent();
    }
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

// A stopped chain lets go of the node in the step it was in: whoever still holds that step
// can no longer move the node with it.
TEST_F(Actions, StoppingAChainDetachesItsCurrentStep) {
    Node* n = Node::create();
    scene->addChild(n);
    RefPtr<Action> move(moveBy(1.0f, {60, 0}));
    RefPtr<Action> inner(sequence({delay(0.1f), move.get()}));
    n->runAction(sequence({delay(0.1f), inner.get()}));
    frames(18);  // 0.1 s into the move
    ASSERT_NEAR(n->getPositionX(), 6, 1e-3);
    n->stopAllActions();
    EXPECT_EQ(move->getTarget(), nullptr);
    move->step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 6, 1e-3);
}

TEST_F(Actions, StopByTagStopsOneActionOfThatTag) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* right = n->runAction(moveBy(1.0f, {60, 0}));
    Action* up = n->runAction(moveBy(1.0f, {0, 60}));
    Action* turn = n->runAction(rotateBy(1.0f, 60));
    right->setTag(7);
    up->setTag(7);
    turn->setTag(8);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-3);  // the first of the tag stopped
    EXPECT_NEAR(n->getPositionY(), 30, 1e-3);
    EXPECT_NEAR(n->getRotation(), 30, 1e-3);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    EXPECT_EQ(n->getActionByTag(8), turn);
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

    // Kept alive elsewhere, the node is left where it was: the chain ended with the removal.
    Node* kept = Node::create();
    scene->addChild(kept);
    RefPtr<Node> hold(kept);
    kept->runAction(sequence({delay(0.1f), callFunc([kept] { kept->removeFromParent(); }), moveBy(0.1f, {10, 0})}));
    frames(20);
    EXPECT_EQ(kept->getPositionX(), 0);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0);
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
