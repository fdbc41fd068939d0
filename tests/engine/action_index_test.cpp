// The action manager's index by target: what one node does to its actions leaves
// every other node's actions, and the order they step in, as they were.
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"

using namespace eng;

namespace {

// Runs three endless logging actions on each of 40 nodes, changes some of them, and compares the
// whole log of a frame with the one expected. The actions are started node by node, and expected()
// builds its list in that same order: 0a, 0b, 0c, 1a and so on. A full frame therefore gives 120
// entries, and an action lost, stepped twice or moved out of place shows up even on a node the
// test never touched.
constexpr int kNodes = 40;

class ActionIndex : public StageTest {
 protected:
    // Each node runs, in this order, "<i>a" (tag 1), "<i>b" (tag 1) and "<i>c" (tag 2), each logging every frame.
    void SetUp() override {
        // The base class makes the scene that the nodes are added to, so it has to go first.
        StageTest::SetUp();
        for (int i = 0; i < kNodes; ++i) {
            Node* n = Node::create();
            scene->addChild(n);
            for (auto [name, tag] : {std::pair{"a", 1}, {"b", 1}, {"c", 2}}) {
                std::string entry = std::to_string(i) + name;
                // The body takes no time, and the tests rely on it running one round a frame,
                // which gives each action exactly one log entry. The entry's text is copied into
                // the call because the local string is gone by then.
                Action* a = repeatForever(sequence({callFunc([this, entry] { log.push_back(entry); }), delay(0)}));
                // Two actions of a node share tag 1, so a search by tag has to choose between
                // them.
                a->setTag(tag);
                n->runAction(a);
            }
            nodes.push_back(n);
        }
    }
    std::vector<std::string> oneFrame() {
        // Clearing first keeps the log to this one frame, whatever ran before.
        log.clear();
        frames(1);
        return log;
    }
    // What one frame logs when node i steps the actions named in keep(i).
    template <class Keep>
    static std::vector<std::string> expected(Keep keep) {
        std::vector<std::string> out;
        for (int i = 0; i < kNodes; ++i)
            for (const char* name : {"a", "b", "c"})
                if (keep(i, std::string(name))) out.push_back(std::to_string(i) + name);
        return out;
    }
    static ActionManager& actions() { return Stage::instance().actions(); }
    std::vector<Node*> nodes;
    std::vector<std::string> log;
};

TEST_F(ActionIndex, PauseAndResumeTouchOnlyTheirTarget) {
    // Pausing the even nodes leaves 20 × 3 = 60 entries.
    for (int i = 0; i < kNodes; i += 2) actions().pauseTarget(nodes[i]);
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string&) { return i % 2 == 1; }));
    for (int i = 0; i < kNodes; i += 2) actions().resumeTarget(nodes[i]);
    EXPECT_EQ(oneFrame(), expected([](int, const std::string&) { return true; }))
        << "resumed actions step in the order they were started";
}

TEST_F(ActionIndex, RemoveByTagTakesTheFirstMatchOnly) {
    for (int i = 0; i < kNodes; i += 3) nodes[i]->stopActionByTag(1);
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string& n) { return i % 3 != 0 || n != "a"; }));
    for (int i = 0; i < kNodes; ++i) {
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), i % 3 == 0 ? 2 : 3) << "node " << i;
        // Where "a" is gone, the search by tag must now find "b", which has the same tag.
        EXPECT_NE(nodes[i]->getActionByTag(1), nullptr) << "node " << i;
    }
    // Node 0 has already lost "a", so this takes "b" and leaves only "c", whose tag is 2.
    nodes[0]->stopActionByTag(1);
    EXPECT_EQ(nodes[0]->getActionByTag(1), nullptr);
    nodes[0]->stopActionByTag(1);  // nothing left to remove
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 1);
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string& n) {
                  return i == 0 ? n == "c" : i % 3 != 0 || n != "a";
              }));
}

TEST_F(ActionIndex, RemovingAllOfSomeTargetsLeavesTheRestInOrder) {
    for (int i = 0; i < kNodes; ++i)
        if (i % 4 != 1) nodes[i]->stopAllActions();
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string&) { return i % 4 == 1; }));
    for (int i = 0; i < kNodes; ++i) EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), i % 4 == 1 ? 3 : 0);
    // The first action with tag 1 on this node is "1a", so that is the one stopped and the one
    // missing from the last log.
    Action* b = nodes[1]->getActionByTag(1);
    nodes[1]->stopAction(b);
    nodes[1]->stopAction(b);
    EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 2);
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string& n) { return i % 4 == 1 && (i != 1 || n != "a"); }));
}

TEST_F(ActionIndex, ActionsRemovedWhileSteppingDoNotStepAgain) {
    // Node 3's first action stops node 5's actions and takes node 7 off the stage.
    Node* five = nodes[5];
    Node* seven = nodes[7];
    bool done = false;
    nodes[3]->runAction(callFunc([&] { done = true; }));
    Action* first = nodes[3]->getActionByTag(1);
    nodes[3]->stopAction(first);
    // Both kinds of removal happen while the manager is stepping: stopping a node's actions
    // directly, and taking a node off the stage with its actions still running.
    Action* hit = callFunc([five, seven] {
        five->stopAllActions();
        seven->removeFromParent();
    });
    hit->setTag(1);
    // Node 2 carries the call. It is started after all the logging actions, so nodes 5 and 7 have
    // already logged in this frame and are missing only from the next: 119 entries, then 113.
    nodes[2]->runAction(hit);
    std::vector<std::string> all = expected([](int, const std::string&) { return true; });
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string& n) { return i != 3 || n != "a"; }))
        << "the call runs after every other action, being started last";
    EXPECT_TRUE(done);
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string& n) { return i != 5 && i != 7 && (i != 3 || n != "a"); }));
    EXPECT_EQ(five->getNumberOfRunningActions(), 0);
}

TEST_F(ActionIndex, ActionsStartedWhileSteppingWaitAFrameInTheOrderStarted) {
    std::vector<int> late;
    // Started last, so all 120 logging actions have stepped before it adds anything.
    nodes[0]->runAction(callFunc([&] {
        // Enough to move every entry the manager keeps; then a removal among the moved ones.
        for (int i = 0; i < 1000; ++i) nodes[i % kNodes]->runAction(callFunc([&late, i] { late.push_back(i); }));
        // This drops node 1's three logging actions and also the 25 calls it was given just above,
        // which have not run yet.
        nodes[1]->stopAllActions();
    }));
    EXPECT_EQ(oneFrame(), expected([](int, const std::string&) { return true; })) << "the starter runs last";
    EXPECT_TRUE(late.empty()) << "started while stepping: first step next frame";
    // 1000 calls over 40 nodes are 25 each, so node 0 has 3 + 25 = 28.
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 3 + 1000 / kNodes) << "the finished starter is gone";
    EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(oneFrame(), expected([](int i, const std::string&) { return i != 1; }));
    std::vector<int> want;
    // Node 1's share, 1, 41, 81 and so on, never runs; the other 975 numbers must come in rising
    // order.
    for (int i = 0; i < 1000; ++i)
        if (i % kNodes != 1) want.push_back(i);
    EXPECT_EQ(late, want);
    // The calls run once and are then removed, which leaves the three endless actions.
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 3);
}

}  // namespace
