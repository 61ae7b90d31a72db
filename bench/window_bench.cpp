// The windowed frame loop pacing itself to 60 frames per second, as it must on software GL: an empty
// scene, a small window on SDL's offscreen driver. Each iteration is one paced frame; "core_fraction"
// is the CPU time the process used per second of wall time, which the budget holds under 5% of a core
// beyond the game's own work. The allocation counter shows that a paced frame allocates nothing.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/sdl_window_platform.h"

namespace {

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void PacedEmptyFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowPlatformSettings settings;
    settings.window.width = static_cast<int>(state.range(0));
    settings.window.height = static_cast<int>(state.range(0)) * 16 / 9;
    std::unique_ptr<engine::Platform> platform;
    try {
        platform = std::make_unique<engine::SdlWindowPlatform>(settings);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine::Application app(std::move(platform));
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    engine::SceneManager::Register("Empty", "", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Empty");
    app.RunFrames(30);
    const long allocations = bench_support::AllocationCount();
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = WallSeconds();
    for (auto _ : state) app.RunFrame();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const double wall = WallSeconds() - wallStart;
    state.counters["core_fraction"] = benchmark::Counter(wall > 0 ? cpu / wall : 0.0);
    state.counters["cpu_per_frame_us"] =
        benchmark::Counter(cpu * 1e6 / double(state.iterations() ? state.iterations() : 1));
    bench_support::ReportAllocations(state, allocations);
}
BENCHMARK(PacedEmptyFrame)->Arg(36)->Arg(540)->Iterations(180)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
