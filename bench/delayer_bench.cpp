// Delayer's costs: a frame with many runs pending (each is tested once per frame until its end
// time), and the scheduling of one run. The allocation counter shows that pending runs allocate
// nothing per frame; scheduling a run allocates its coroutine frame and its action.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "game/utility/delayer.h"

namespace {

using Vorn::Utility::Delayer;

void LoadEmptyScene() {
    engine::SceneManager::Register("Bench", "", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Bench");
}

// A whole frame of an otherwise empty game; compare with the 0 row for the runs' own share.
void BM_FrameWithPendingDelays(benchmark::State& state) {
    engine::Application app;
    LoadEmptyScene();
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) Delayer::Delay(1e9f, [&calls] { ++calls; });
    app.RunFrames(120);
    const long before = bench_support::AllocationCount();
    for (auto _ : state) app.RunFrame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench_support::AllocationCount() - before) / double(state.iterations()));
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FrameWithPendingDelays)->Arg(0)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Scheduling a run that ends at once (the id draw, starting the run, acting), then a frame, which
// releases the ended run; compare with the 0 row above for the run's own share.
void BM_DelayThatEndsAtOnceThenAFrame(benchmark::State& state) {
    engine::Application app;
    LoadEmptyScene();
    int calls = 0;
    app.RunFrames(120);
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        Delayer::Delay(0.0f, [&calls] { ++calls; });
        app.RunFrame();
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(bench_support::AllocationCount() - before) / double(state.iterations()));
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DelayThatEndsAtOnceThenAFrame);

}  // namespace

BENCHMARK_MAIN();
