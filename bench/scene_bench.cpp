// What a scene costs to leave as it grows: nodes that each listen for touches and run a
// scheduled callback, dropped by a scene change or by the stage reset; scheduling many callbacks;
// removing children one by one. Each should grow with n, not n²: the per-node times at 1k, 10k
// and 100k nodes should stay about the same.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Stage.h"

namespace {

void buildListeningScene(int n) {
    eng::Stage& stage = eng::Stage::instance();
    eng::Scene* scene = eng::Scene::create();
    stage.runWithScene(scene);
    for (int i = 0; i < n; ++i) {
        eng::Node* node = eng::Node::create();
        scene->addChild(node);
        auto* listener = eng::TouchListener::create();
        listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return false; };
        stage.events().addListener(listener, node);
        node->schedule([](float) {}, 1.0f, "tick");
    }
}

void leaveAListeningScene(benchmark::State& state) {
    eng::logsink::setEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        buildListeningScene(n);
        state.ResumeTiming();
        eng::Stage::instance().reset();
    }
    state.counters["ns a node"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The new scene comes in and the frame after it releases the old one.
void changeFromAListeningScene(benchmark::State& state) {
    eng::logsink::setEcho(false);
    eng::Stage& stage = eng::Stage::instance();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        buildListeningScene(n);
        eng::Scene* next = eng::Scene::create();
        state.ResumeTiming();
        stage.replaceScene(next);
        stage.step(1.0f / 60);
    }
    stage.reset();
    state.counters["ns a node"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void scheduleCallbacks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> targets(static_cast<size_t>(n));
    for (auto _ : state) {
        eng::Scheduler scheduler;
        for (int& t : targets) scheduler.schedule([](float) {}, &t, "tick", 0, eng::Scheduler::kForever, 0, false);
        benchmark::DoNotOptimize(scheduler);
    }
    state.counters["ns a callback"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void removeChildrenOneByOne(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::Node* parent = eng::Node::create();
        parent->retain();
        std::vector<eng::Node*> children;
        for (int i = 0; i < n; ++i) {
            children.push_back(eng::Node::create());
            parent->addChild(children.back());
        }
        state.ResumeTiming();
        for (eng::Node* child : children) child->removeFromParent();
        state.PauseTiming();
        parent->release();
        eng::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.counters["ns a child"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void growing(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 10000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(changeFromAListeningScene)->Apply(growing);
BENCHMARK(leaveAListeningScene)->Apply(growing);
BENCHMARK(scheduleCallbacks)->Apply(growing);
BENCHMARK(removeChildrenOneByOne)->Apply(growing);
BENCHMARK_MAIN();
