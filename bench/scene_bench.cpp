// What a scene costs to build and to leave as it grows: nodes that each listen for touches and
// run a scheduled callback, then the stage reset that drops them all; scheduling many callbacks;
// removing children one by one. Each should grow with n, not n²: compare the per-node times.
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

}  // namespace

BENCHMARK(leaveAListeningScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(scheduleCallbacks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(removeChildrenOneByOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
