/*
 * Sends touches and key events straight into the dispatcher and checks which listeners hear them,
 * and in what order. Each touch listener is tied to a node, whose place in the draw order sets its
 * turn. The return value of its began handler decides whether it hears the rest of the touch, and
 * the swallow flag whether listeners behind it hear anything. Handlers write to a shared log,
 * which the tests compare as a whole to catch extra calls as well as missing ones.
 */
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/event/EventDispatcher.h"

using namespace eng;

namespace {

// Holds the log and the helpers that fill it. The handlers capture the fixture itself, while the
// name and the claim are copied because they must outlive the call to listen().
class Touches : public StageTest {
 protected:
    // A listener on a new child of `parent` that records into `log` under `name`.
    TouchListener* listen(Node* parent, int z, const std::string& name, bool claim, bool swallow) {
        Node* n = Node::create();
        parent->addChild(n, z);
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [=, this](Touch*, Event*) { log.push_back(name + ":began"); return claim; };
        l->onTouchMoved = [=, this](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [=, this](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        Stage::instance().events().addListener(l, n);
        return l;
    }
    // One complete touch with a small move, 2 units to the right, so a claiming listener should
    // log three entries and no cancellation.
    void tap() {
        auto& e = Stage::instance().events();
        e.dispatchTouch(TouchPhase::began, {10, 10});
        e.dispatchTouch(TouchPhase::moved, {12, 10});
        e.dispatchTouch(TouchPhase::ended, {12, 10});
    }
    std::vector<std::string> log;
};

TEST_F(Touches, FrontMostFirstAndASwallowingClaimHidesTheTouch) {
    // The nodes are added out of order on purpose: z 3 must come first although it was registered
    // second.
    listen(scene, 1, "back", true, false);
    listen(scene, 3, "front", true, true);
    listen(scene, 2, "middle", false, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST_F(Touches, ANonSwallowingClaimLetsOthersClaimToo) {
    listen(scene, 1, "back", true, false);
    listen(scene, 2, "front", true, false);
    tap();
    // The order holds within each phase: both listeners hear one phase, front first, before the
    // next phase begins.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "front:moved", "back:moved",
                                             "front:ended", "back:ended"}));
}

TEST_F(Touches, OnlyClaimedListenersHearTheRestOfTheTouch) {
    listen(scene, 1, "claims", true, false);
    // In front of the other, so it is asked first. Its refusal passes the touch on and ends its
    // own part in it.
    listen(scene, 2, "declines", false, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"declines:began", "claims:began", "claims:moved", "claims:ended"}));
}

TEST_F(Touches, DrawOrderDecidesNotTheOrderOfRegistration) {
    Node* high = Node::create();
    scene->addChild(high, 10);
    Node* low = Node::create();
    scene->addChild(low, 0);
    listen(high, -5, "insideHigh", true, true);  // in front of everything under `low`
    // A z value counts among siblings only: 100 under `low` still lies behind -5 under `high`,
    // because the parents compare as 0 against 10.
    listen(low, 100, "insideLow", true, true);
    tap();
    EXPECT_EQ(log.front(), "insideHigh:began");
}

TEST_F(Touches, HiddenOrRemovedNodesGetNothingAndOneTouchAtATime) {
    TouchListener* l = listen(scene, 1, "a", true, true);
    l->getNode()->setVisible(false);
    tap();
    EXPECT_TRUE(log.empty());
    l->getNode()->setVisible(true);
    auto& e = Stage::instance().events();
    e.dispatchTouch(TouchPhase::began, {1, 1});
    e.dispatchTouch(TouchPhase::began, {2, 2});  // a second finger is ignored
    // The node leaves in the middle of its touch. Its listener then gets neither an ended nor a
    // cancelled call, yet the dispatcher must still finish the touch, or the next one would be
    // ignored as a second finger.
    l->getNode()->removeFromParent();
    e.dispatchTouch(TouchPhase::ended, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
    EXPECT_FALSE(e.hasActiveTouch());
}

TEST_F(Touches, AHandlerMayRemoveItsOwnNode) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [n](Touch*, Event*) { n->removeFromParent(); };
    Stage::instance().events().addListener(l, n);
    WeakPtr<Node> weak(n);
    tap();
    // Removal inside the handler takes the node out of the scene but does not destroy it yet, so
    // the dispatcher can finish the call. The next frame releases it.
    EXPECT_TRUE(weak);
    frames(1);
    EXPECT_FALSE(weak);
}

TEST_F(Touches, BackKeyArrivesAsCodeSixOnRelease) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* k = KeyboardListener::create();
    std::vector<int> released;
    k->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
    Stage::instance().events().addListener(k, n);
    // Only a release handler is set, so the press leaves no entry and the list ends up with
    // exactly one code.
    Stage::instance().events().dispatchKey(KeyCode::back, true);
    Stage::instance().events().dispatchKey(KeyCode::back, false);
    EXPECT_EQ(released, std::vector<int>{6});
}

}  // namespace
