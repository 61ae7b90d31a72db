// Frames of a running race drawn by the real renderer on Mesa's CPU rasteriser (SDL's offscreen
// driver): the level as the game builds it, the built-in driver racing through the real input path,
// on the virtual clock so that nothing waits. Each iteration is one frame, timed from its start until
// the rasteriser has finished it. Budgets: median below 16.7 ms and 99th percentile below 25 ms at
// 540x960 on two rasteriser threads and at 720x1280 on four, at most 150 draw calls, no GPU buffer
// created per frame in the running race and no heap allocation in the renderer after the first second.
//
// The rasteriser reads its thread count when it starts: run one size per process
// (--benchmark_filter=RaceFrame/540 or /720) for figures that hold the thread count asked for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "race_in_window.h"
#include "engine/core/application.h"
#include "engine/platform/frame_stats.h"
#include "engine/render/gl/gl_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of every thread of the process (the rasteriser's included): far steadier than wall time on
// a shared machine, so it is what tells two ways of drawing apart.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void RaceFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    {
        bench_support::RaceInWindow race(state, width, width * 16 / 9, threads);
        if (!race.ready()) return;
        engine::Application& app = race.app();
        engine::GlRenderer& renderer = race.renderer();

        std::vector<double> frameMs;
        frameMs.reserve(4096);
        long long drawCalls = 0, buffersCreated = 0, triangles = 0;
        int maxDrawCalls = 0;
        double sceneMs = 0, particlesMs = 0, textMs = 0, postMs = 0;
        const double cpuStart = ProcessCpuMs();
        {
            bench_support::AllocationCounter allocations(state);
            for (auto _ : state) {
                const Clock::time_point start = Clock::now();
                app.RunFrame();
                renderer.Finish();
                frameMs.push_back(MsBetween(start, Clock::now()));
                const engine::FrameCounters& c = renderer.counters();
                drawCalls += c.drawCalls;
                maxDrawCalls = std::max(maxDrawCalls, c.drawCalls);
                buffersCreated += c.buffersCreated;
                triangles += c.triangles;
                sceneMs += c.sceneMs;
                particlesMs += c.particlesMs;
                textMs += c.textMs;
                postMs += c.postMs;
            }
        }
        const double n = double(frameMs.size() ? frameMs.size() : 1);
        state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - cpuStart) / n;
        state.counters["median_ms"] = engine::FrameStats::Percentile(frameMs, 50.0);
        state.counters["p99_ms"] = engine::FrameStats::Percentile(frameMs, 99.0);
        state.counters["draw_calls"] = double(drawCalls) / n;
        state.counters["draw_calls_max"] = maxDrawCalls;
        state.counters["triangles"] = double(triangles) / n;
        state.counters["buffers_per_frame"] = double(buffersCreated) / n;
        // The scene's share of the window on each side (chosen from the window's pixels).
        state.counters["scene_scale"] = renderer.sceneScale();
        // CPU time of each pass as the renderer submits it; the rasteriser's own work lands in the
        // frame's end (the swap and the finish).
        state.counters["submit_scene_ms"] = sceneMs / n;
        state.counters["submit_particles_ms"] = particlesMs / n;
        state.counters["submit_text_ms"] = textMs / n;
        state.counters["submit_post_ms"] = postMs / n;

        // Where a frame's time goes: the same race with every pass waiting for its drawing to end.
        renderer.SetPassTiming(true);
        constexpr int kSplitFrames = 120;
        sceneMs = particlesMs = textMs = postMs = 0;
        double wholeMs = 0, uiMs = 0;
        for (int i = 0; i < kSplitFrames; ++i) {
            const Clock::time_point start = Clock::now();
            app.RunFrame();
            renderer.Finish();
            wholeMs += MsBetween(start, Clock::now());
            const engine::FrameCounters& c = renderer.counters();
            sceneMs += c.sceneMs;
            particlesMs += c.particlesMs;
            textMs += c.textMs;
            postMs += c.postMs;
            uiMs += c.uiMs;
        }
        renderer.SetPassTiming(false);
        state.counters["split_frame_ms"] = wholeMs / kSplitFrames;
        state.counters["split_scene_ms"] = sceneMs / kSplitFrames;
        state.counters["split_particles_ms"] = particlesMs / kSplitFrames;
        state.counters["split_text_ms"] = textMs / kSplitFrames;
        state.counters["split_post_ms"] = postMs / kSplitFrames;
        state.counters["split_ui_ms"] = uiMs / kSplitFrames;

        // The renderer alone, in the same race: frames drawn again without the game's update.
        const long before = bench_support::AllocationCount();
        constexpr int kRendererFrames = 60;
        for (int i = 0; i < kRendererFrames; ++i) renderer.Draw(width, width * 16 / 9);
        renderer.Finish();
        state.counters["renderer_allocs_per_frame"] =
            double(bench_support::AllocationCount() - before) / kRendererFrames;
    }
}
BENCHMARK(RaceFrame)->Args({540, 2})->Args({720, 4})->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
