// Memory: what the generated music holds, and the peak a whole run of the game reaches (the budget is
// 150 MB for the whole game in a window).
//
// - GamePeak: the real executable, run to its end in a child process; "peak_rss_MiB" is the child's
//   maximum resident set, "budget_MiB" 150 MB in MiB. Arg 0: a headless race with the autopilot; arg 1:
//   a 540x960 window on SDL's offscreen driver up to its picture at frame 300, two rasteriser threads;
//   arg 2: the same at 720x1280 on four. None hears anything (no device, or SDL's dummy driver), so
//   their music is silent stand-ins; a run with a sound card holds one made track on top, see below
//   (keep ~8 MiB of room for it). It runs first: a child's peak also counts the pages of the process
//   that spawned it, which must still be small then.
// - MusicTrackHeard: one track as a run with a sound card makes it when the track is chosen.
//   "clip_MB" is what it keeps (16-bit), "as_float_MB" what float samples would keep,
//   "peak_growth_MB" how far making it raised this process's peak.
// - MusicClipsHeard: all four tracks, what holding every one at once would keep.
// - MusicClipsSilent: the stand-ins: same lengths, no samples.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"

extern char** environ;

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

double PeakRssMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;  // ru_maxrss is in kilobytes
}

void ReportClips(benchmark::State& state, const std::vector<engine::AudioClipRef>& clips) {
    size_t bytes = 0;
    size_t samples = 0;
    for (const engine::AudioClipRef& clip : clips) {
        bytes += clip->sampleBytes();
        samples += clip->frames() * static_cast<size_t>(clip->channels());
    }
    state.counters["clip_MB"] = static_cast<double>(bytes) / kMegabyte;
    state.counters["as_float_MB"] = static_cast<double>(samples * sizeof(float)) / kMegabyte;
}

// Runs the game to its end; the child's peak resident set in megabytes, or a negative value on failure.
double RunGame(const std::vector<std::string>& arguments, bool offscreen, int rasteriserThreads) {
    std::vector<std::string> words{VELLOX_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("SDL_VIDEODRIVER=", 0) == 0 || variable.rfind("LP_NUM_THREADS=", 0) == 0) continue;
        variables.push_back(variable);
    }
    if (offscreen) variables.push_back("SDL_VIDEODRIVER=offscreen");
    if (rasteriserThreads > 0) variables.push_back("LP_NUM_THREADS=" + std::to_string(rasteriserThreads));
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;
}

void GamePeak(benchmark::State& state) {
    const bool window = state.range(0) >= 1;
    const int width = state.range(0) == 2 ? 720 : 540;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("vellox-memory-bench-" + std::to_string(getpid()));
    std::vector<std::string> arguments{"--data-dir", dataDir.string(), "--seed", "11"};
    if (window) {
        const std::filesystem::path picture = dataDir / "picture.png";
        arguments.insert(arguments.end(), {"--screenshot", picture.string(), "--at-frame", "300", "--width",
                                           std::to_string(width), "--height", std::to_string(width * 16 / 9)});
    } else {
        arguments.insert(arguments.end(), {"--headless", "--autopilot", "--races", "1"});
    }
    double peak = 0.0;
    for (auto _ : state) {
        peak = RunGame(arguments, window, window ? (width == 720 ? 4 : 2) : 0);
        if (peak < 0.0) {
            state.SkipWithError("the game did not run to a clean end");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    state.counters["peak_rss_MiB"] = peak;
    state.counters["budget_MiB"] = 150e6 / kMegabyte;
}
BENCHMARK(GamePeak)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void MusicTrackHeard(benchmark::State& state) {
    const double before = PeakRssMegabytes(RUSAGE_SELF);
    std::vector<engine::AudioClipRef> clips;
    for (auto _ : state) {
        clips.clear();
        clips.push_back(engine::GenerateMusicTrack(engine::MusicStyle::Preset(static_cast<int>(state.range(0)))));
    }
    ReportClips(state, clips);
    state.counters["peak_growth_MB"] = PeakRssMegabytes(RUSAGE_SELF) - before;
}
BENCHMARK(MusicTrackHeard)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void MusicClipsHeard(benchmark::State& state) {
    std::vector<engine::AudioClipRef> clips;
    for (auto _ : state) {
        clips.clear();
        for (int i = 0; i < engine::MusicStyle::PresetCount(); ++i)
            clips.push_back(engine::GenerateMusicTrack(engine::MusicStyle::Preset(i)));
    }
    ReportClips(state, clips);
}
BENCHMARK(MusicClipsHeard)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void MusicClipsSilent(benchmark::State& state) {
    std::vector<engine::AudioClipRef> clips;
    for (auto _ : state) {
        clips.clear();
        for (int i = 0; i < engine::MusicStyle::PresetCount(); ++i)
            clips.push_back(engine::SilentMusicTrack(engine::MusicStyle::Preset(i)));
    }
    ReportClips(state, clips);
}
BENCHMARK(MusicClipsSilent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
