// Callers that break the engine's contracts: debug and sanitizer builds stop at once,
// release builds log the broken contract and carry on as before.
#include <functional>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/base/Contract.h"
#include "engine/event/EventDispatcher.h"

using namespace eng;

namespace {

// One broken rule: how to break it, the message expected and the state afterwards where the
// program goes on.
struct Misuse {
    const char* name;
    std::function<void(Scene*)> act;
    // The text that follows "contract broken: ", matched as a part of the line.
    const char* logged;
    std::function<bool(Scene*)> carriedOn;  // what release builds leave behind
};

Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

const Misuse kMisuses[] = {
    {"adding a node that already has a parent",
     [](Scene* s) {
         Node* child = named("child");
         s->addChild(child);
         s->addChild(named("other"), 0, "other");
         // The second addChild is the misuse. The child has to stay with the scene, its first
         // parent, which the last function confirms.
         s->getChildByName("other")->addChild(child);
     },
     "node \"child\" already has a parent", [](Scene* s) { return s->getChildByName("child") != nullptr; }},
    {"adding a listener twice",
     [](Scene* s) {
         auto* l = TouchListener::create();
         Stage::instance().events().addListener(l, s);
         // Only the message and reaching the next line count for this case, so its final check is
         // always true.
         Stage::instance().events().addListener(l, s);
     },
     "listener added twice", [](Scene*) { return true; }},
    {"a negative duration",
     [](Scene* s) { s->runAction(delay(-1)); },
     "action with a negative duration -1", [](Scene* s) { return s->getNumberOfRunningActions() == 1; }},
    {"a negative interval",
     [](Scene* s) { Stage::instance().scheduler().schedule([](float) {}, s, "tick", -0.5f, 0, 0, false); },
     "schedule \"tick\" with a negative interval -0.5",
     [](Scene* s) { return Stage::instance().scheduler().isScheduled("tick", s); }},
};

class Contracts : public StageTest {};

TEST_F(Contracts, MisuseStopsDebugBuildsAndIsLoggedInRelease) {
    // Where contracts only log, the cases run one after another on the same scene, so a new case
    // must allow for the nodes and actions left by those before it.
    for (const Misuse& m : kMisuses) {
        if constexpr (kContractsAbort) {
#if GTEST_HAS_DEATH_TEST
            // Runs the dying statement in a freshly started copy of the test program, since
            // forking a process that has other threads can hang.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            // The expected text is used as a regular expression here but as plain text below, so
            // special characters in a message would need care.
            EXPECT_DEATH(m.act(scene), std::string("contract broken: ") + m.logged) << m.name;
#endif
        } else {
            logsink::clear();
            m.act(scene);
            EXPECT_TRUE(logsink::contains(std::string("contract broken: ") + m.logged)) << m.name;
            EXPECT_TRUE(m.carriedOn(scene)) << m.name;
        }
    }
}

}  // namespace
