/*
 * Steps a stage frame by frame and checks what happens inside a frame and what waits for its end
 * or for the next one. The tests lean on one order of work: scheduler callbacks first, then tasks
 * posted from other threads, then actions. Callbacks write into locals captured by reference, and
 * the expectations read them after the frames have run. Scene, nodes and timers are tied to
 * owners, so several tests remove the owner and count that nothing more arrives.
 */
#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"

#include <thread>
#include <vector>

using namespace eng;

namespace {

class StageFlow : public StageTest {};

// Replacing the scene from inside one of the old scene's own handlers: the old
// scene stays alive until the handler returns and is released after the frame.
TEST_F(StageFlow, ReplacingTheSceneReleasesTheOldOneAfterTheFrame) {
    // Weak pointers turn false once their object is destroyed, so they can watch the old scene and
    // its child without keeping either alive.
    WeakPtr<Scene> old(scene);
    Node* child = Node::create();
    scene->addChild(child);
    WeakPtr<Node> oldChild(child);
    Scene* next = Scene::create();
    bool sawOldAlive = false;
    child->runAction(callFunc([&] {
        Stage::instance().replaceScene(next);
        // Both halves matter: the old objects still exist here, yet the child has already stopped
        // running, so the switch is immediate and only the release waits.
        sawOldAlive = old && oldChild && !child->isRunning();
    }));
    frames(1);
    EXPECT_TRUE(sawOldAlive);
    EXPECT_EQ(Stage::instance().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldChild);
}

TEST_F(StageFlow, StoppedLoopAndFrameInterval) {
    Stage& stage = Stage::instance();
    stage.setAnimationInterval(1.0 / 60);
    EXPECT_DOUBLE_EQ(stage.getAnimationInterval(), 1.0 / 60);
    stage.stopAnimation();
    EXPECT_FALSE(stage.isAnimating());
    stage.startAnimation();
    EXPECT_TRUE(stage.isAnimating());
}

TEST_F(StageFlow, FixedWidthPolicy) {
    Stage& stage = Stage::instance();
    stage.setFrameSize({400, 711});  // a 9:16 window at half size
    EXPECT_FLOAT_EQ(stage.getWinSize().width, 800);
    EXPECT_NEAR(stage.getWinSize().height, 1422, 1);
    // The design width is 800, so the scale is 800 / 400 = 2. Window y grows downwards and design
    // y upwards, which makes window y 0 the design height, 711 * 2 = 1422.
    Vec2 p = stage.frameToDesign({200, 0});  // top centre of the window
    EXPECT_FLOAT_EQ(p.x, 400);
    EXPECT_NEAR(p.y, 1422, 1);
}

TEST_F(StageFlow, ANewShapeOrNewSafeInsetsAskForALayoutAndInsetsReadInDesignPoints) {
    Stage& stage = Stage::instance();
    // Sets the starting shape before the handler exists, so this call isn't counted.
    stage.setFrameSize({400, 640});
    int asked = 0;
    stage.setViewChangedHandler([&] { ++asked; });
    stage.setFrameSize({800, 1280});  // the same shape, more pixels: the same design size
    EXPECT_EQ(asked, 0);
    // A narrower shape at the same design width: 844 * 800 / 390 is about 1731.3.
    stage.setFrameSize({390, 844});
    EXPECT_EQ(asked, 1);
    EXPECT_NEAR(stage.getWinSize().height, 1731.3, 0.1);
    stage.setSafeInsets({39, 19.5f});  // window pixels: 2.05 design points each
    EXPECT_EQ(asked, 2);
    EXPECT_NEAR(stage.getSafeInsets().top, 80, 1e-3);
    EXPECT_NEAR(stage.getSafeInsets().bottom, 40, 1e-3);
    stage.setFrameSize({844, 390}, {0, 0});  // turned: one layout for both
    EXPECT_EQ(asked, 3);
    // The negative inset is clamped to 0, which equals the insets already set, so nothing has
    // changed and no layout is asked for.
    stage.setFrameSize({844, 390}, {-5, 0});  // nothing covers less than nothing
    EXPECT_EQ(asked, 3);
    stage.reset();
    EXPECT_EQ(stage.getSafeInsets().top, 0);
    // This shape differs from 844 x 390, so a handler still in place would have raised the count
    // to 4.
    stage.setFrameSize({800, 1280});
    EXPECT_EQ(asked, 3) << "reset lets the handler go";
}

class Scheduling : public StageTest {};

TEST_F(Scheduling, EveryFrameIntervalOnceAndStopWithTheirNode) {
    Node* n = Node::create();
    scene->addChild(n);
    int every = 0, interval = 0, once = 0;
    // An interval of 0 means once per frame. The expected counts fit steps of 1/60 s: 15 frames
    // reach 0.25 s, and 60 frames hold two intervals of 0.5 s.
    n->schedule([&](float) { ++every; }, 0, "every");
    n->schedule([&](float) { ++interval; }, 0.5f, "half");
    n->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    frames(15);
    EXPECT_EQ(once, 1);
    frames(45);
    EXPECT_EQ(every, 60);
    EXPECT_EQ(interval, 2);
    EXPECT_EQ(once, 1);
    n->unschedule("every");
    frames(1);
    EXPECT_EQ(every, 60);
    n->removeFromParent();
    frames(60);
    EXPECT_EQ(interval, 2);
}

TEST_F(Scheduling, ACallbackMayUnscheduleItselfAndOthers) {
    Node* n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    // The callback still reads its captures after unscheduling itself, so it must outlive its own
    // removal. As b is due later in the same pass, its count of 0 shows that a removed timer is
    // skipped at once.
    n->schedule([&](float) {
        ++a;
        n->unschedule("a");
        n->unschedule("b");
    }, 0, "a");
    n->schedule([&](float) { ++b; }, 0, "b");
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

class MainThreadTasks : public StageTest {};

// Work handed over from other threads runs in the next frame, on the stepping thread,
// in posting order, after the scheduler and before the actions.
TEST_F(MainThreadTasks, RunAtTheNextFrameOnTheMainThreadInOrder) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> order;
    std::vector<std::thread::id> ranOn;
    Node* n = Node::create();
    scene->addChild(n);
    n->scheduleOnce([&](float) { order.push_back("scheduler"); }, 0, "s");
    n->runAction(callFunc([&] { order.push_back("action"); }));
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([&, i] {
            Stage::instance().tasks().post([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back("task" + std::to_string(i));
            });
        });
    // Joining first means that all four posts are in the queue before the frame starts.
    for (std::thread& t : senders) t.join();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(Stage::instance().tasks().pendingCount(), 4u);
    frames(1);
    // One scheduler entry, four tasks and one action. Which thread posts first is left to chance,
    // so only the two ends of the list are compared by name.
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), "scheduler");
    EXPECT_EQ(order.back(), "action");
    for (std::thread::id id : ranOn) EXPECT_EQ(id, main);
    EXPECT_EQ(Stage::instance().tasks().pendingCount(), 0u);
}

TEST_F(MainThreadTasks, ATaskPostedByATaskWaitsAFrameAndResetDropsWhatWaits) {
    int runs = 0;
    TaskQueue& tasks = Stage::instance().tasks();
    // The function has a name so that it can post itself again. Each frame runs only what was
    // waiting when it began, so three frames give three runs, and the fourth is still queued when
    // reset drops it.
    std::function<void()> again = [&] {
        ++runs;
        tasks.post(again);
    };
    tasks.post(again);
    frames(3);
    EXPECT_EQ(runs, 3);
    Stage::instance().reset();
    frames(2);
    EXPECT_EQ(runs, 3);
}

class Notifications : public StageTest {};

TEST_F(Notifications, DeliveredAtOnceAndGoneWithTheirOwner) {
    auto& center = NotificationCenter::instance();
    Node* owner = Node::create();
    scene->addChild(owner);
    int got = 0;
    center.addObserver(owner, "RewardADCallBack", [&](Ref*) { ++got; });
    center.post("RewardADCallBack");
    EXPECT_EQ(got, 1);
    owner->removeFromParent();
    frames(1);  // destroyed
    EXPECT_EQ(center.observerCount("RewardADCallBack"), 0);
    center.post("RewardADCallBack");
    EXPECT_EQ(got, 1);
}

TEST_F(Notifications, AnObserverMayDestroyAnotherDuringDelivery) {
    auto& center = NotificationCenter::instance();
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    int secondGot = 0;
    // Relies on delivery in order of registration: first is served before second and takes it off
    // the list while the post is still under way.
    center.addObserver(first, "n", [&](Ref*) { center.removeAllObservers(second); });
    center.addObserver(second, "n", [&](Ref*) { ++secondGot; });
    center.post("n");
    EXPECT_EQ(secondGot, 0);
    // The remaining observer captures locals of this test by reference, so it is removed before
    // they go out of scope.
    center.removeAllObservers(first);
}

}  // namespace
