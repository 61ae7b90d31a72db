// What the interface adds to a frame of a running race (the race display, the NOS gauge, the places,
// the game panel), drawn by the real renderer on Mesa's CPU rasteriser at 540x960 on two rasteriser
// threads. The race runs on the virtual clock with the built-in driver; each iteration draws the same
// moment twice, with and without the interface, each finished by the rasteriser, so that the
// difference is the interface's own cost (in wall time, and in the CPU time of all threads, which
// holds steadier on a shared machine), both as the difference of the two medians and as the median of
// the differences of each pair drawn back to back (added_paired_*), which a drifting load disturbs
// less. Budgets: at most 1.5 ms added per frame, at most 10 draw
// calls, no texture upload in a steady frame, no heap allocation in the interface's drawing after the
// first second.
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
#include "engine/render/gl/gl_ui_pass.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of every thread of the process, the rasteriser's included: much steadier than wall time
// on a shared machine.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void InterfaceOverRace(benchmark::State& state) {
    constexpr int kWidth = 540, kHeight = 960;
    {
        bench_support::RaceInWindow race(state, kWidth, kHeight, 2);
        if (!race.ready()) return;
        engine::Application& app = race.app();
        engine::GlRenderer& renderer = race.renderer();

        std::vector<double> withMs, withoutMs, uiMs, withCpuMs, withoutCpuMs;
        withCpuMs.reserve(1024);
        withoutCpuMs.reserve(1024);
        withMs.reserve(1024);
        withoutMs.reserve(1024);
        uiMs.reserve(1024);
        int maxUiDraws = 0;
        long long uploads = 0, quads = 0;
        long interfaceAllocations = 0;
        bool withFirst = false;
        for (auto _ : state) {
            app.RunFrame();
            // The two drawings of the moment take turns going first, so that neither gains from the
            // other having warmed the rasteriser.
            withFirst = !withFirst;
            for (int turn = 0; turn < 2; ++turn) {
                const bool with = (turn == 0) == withFirst;
                renderer.SetInterfaceDrawn(with);
                const long before = bench_support::AllocationCount();
                const Clock::time_point start = Clock::now();
                const double cpuStart = ProcessCpuMs();
                renderer.Draw(kWidth, kHeight);
                renderer.Finish();
                (with ? withMs : withoutMs).push_back(MsSince(start));
                (with ? withCpuMs : withoutCpuMs).push_back(ProcessCpuMs() - cpuStart);
                if (!with) continue;
                interfaceAllocations += bench_support::AllocationCount() - before;
                const engine::FrameCounters& c = renderer.counters();
                uiMs.push_back(c.uiMs);
                maxUiDraws = std::max(maxUiDraws, c.uiDrawCalls);
                uploads += c.textureUploads;
                quads += long(renderer.interfacePass().quadsDrawn());
            }
        }
        // The pass alone, each time waiting for the drawing before and after it.
        std::vector<double> timedMs;
        timedMs.reserve(120);
        renderer.SetPassTiming(true);
        for (int i = 0; i < 120; ++i) {
            renderer.Draw(kWidth, kHeight);
            timedMs.push_back(renderer.counters().uiMs);
        }
        renderer.SetPassTiming(false);
        const double n = double(withMs.empty() ? 1 : withMs.size());
        state.counters["frame_without_ms"] = engine::FrameStats::Percentile(withoutMs, 50.0);
        state.counters["frame_with_ms"] = engine::FrameStats::Percentile(withMs, 50.0);
        state.counters["added_ms"] = engine::FrameStats::Percentile(withMs, 50.0) -
                                     engine::FrameStats::Percentile(withoutMs, 50.0);
        // The same moment drawn twice in a row: the median of those differences follows the
        // interface alone even while the machine's load drifts over the run.
        std::vector<double> pairedMs(withMs.size()), pairedCpuMs(withCpuMs.size());
        for (size_t i = 0; i < pairedMs.size() && i < withoutMs.size(); ++i) pairedMs[i] = withMs[i] - withoutMs[i];
        for (size_t i = 0; i < pairedCpuMs.size() && i < withoutCpuMs.size(); ++i) {
            pairedCpuMs[i] = withCpuMs[i] - withoutCpuMs[i];
        }
        state.counters["added_paired_ms"] = engine::FrameStats::Percentile(pairedMs, 50.0);
        state.counters["added_paired_cpu_ms_all_threads"] = engine::FrameStats::Percentile(pairedCpuMs, 50.0);
        state.counters["added_cpu_ms_all_threads"] = engine::FrameStats::Percentile(withCpuMs, 50.0) -
                                                     engine::FrameStats::Percentile(withoutCpuMs, 50.0);
        state.counters["ui_submit_ms"] = engine::FrameStats::Percentile(uiMs, 50.0);
        state.counters["ui_pass_ms"] = engine::FrameStats::Percentile(timedMs, 50.0);
        state.counters["ui_pass_p99_ms"] = engine::FrameStats::Percentile(timedMs, 99.0);
        state.counters["ui_draw_calls_max"] = maxUiDraws;
        state.counters["ui_quads"] = double(quads) / n;
        state.counters["texture_uploads_per_frame"] = double(uploads) / n;
        state.counters["allocs_per_frame"] = double(interfaceAllocations) / n;
    }
}
BENCHMARK(InterfaceOverRace)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
