// Checking every shipped level with solution counting (the whole of "reefwright-levels check"
// on build/res/xml, files read and parsed included). Goal: all 1,280 levels in under 0.5 s on
// one core; a slower run is reported as an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "tools/levels/Checker.h"

namespace {

constexpr double kGoalSeconds = 0.5;

void CheckShippedLevels(benchmark::State& state) {
    int levels = 0;
    size_t problems = 0;
    double fastest = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        reeflevels::CheckResult r = reeflevels::check({REEF_RES_DIR "/xml"});
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        levels = r.levels;
        problems = r.problems.size();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * levels);
    state.counters["levels"] = levels;
    state.counters["levels_per_second"] = benchmark::Counter(levels, benchmark::Counter::kIsIterationInvariantRate);
    if (levels == 0 || problems != 0)
        state.SkipWithError("the shipped levels are missing or have problems");
    else if (fastest > kGoalSeconds)
        state.SkipWithError("checking every shipped level takes longer than 0.5 s");
}
BENCHMARK(CheckShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
