// Memory: what the generated music holds, and the peak a whole run of the game reaches (the budget is
// 150 MB for the whole game in a window).
//
// - GamePeak: the real executable, run to its end in a child process; "peak_rss_MiB" is the child's
//   maximum resident set, "budget_MiB" 150 MB in MiB. Arg 0: a headless race with the autopilot; arg 1:
//   a 540x960 window on SDL's offscreen driver up to its picture at frame 300, two rasteriser threads;
//   arg 2: the same at 720x1280 on four; arg 3: arg 1 heard, on SDL's disk driver writing to the null
//   device, which the game takes for a sound card: it streams its music. The others hear nothing (no
//   device, or SDL's dummy driver), so their music is silent stand-ins. It runs first: a child's peak
//   also counts the pages of the process that spawned it, which must still be small then.
// - MusicTrackStreamed: one track as a heard run plays it, streamed a few seconds ahead from start to
//   end on its worker. "ring_MB" is the stream's buffer, "notes_peak_MB" the most note samples the
//   worker held, "peak_growth_MB" how far playing it raised this process's peak.
// - MusicTrackHeard: one track made whole, as GenerateMusicTrack does for tools. "clip_MB" is what
//   it keeps (16-bit), "as_float_MB" what float samples would keep, "peak_growth_MB" as above.
// - MusicClipsHeard: all four tracks, what holding every one at once would keep.
// - MusicClipsSilent: the stand-ins: same lengths, no samples.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/music_track_renderer.h"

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
double RunGame(const std::vector<std::string>& arguments, bool offscreen, int rasteriserThreads, bool heard) {
    std::vector<std::string> words{VELLOX_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("SDL_VIDEODRIVER=", 0) == 0 || variable.rfind("LP_NUM_THREADS=", 0) == 0) continue;
        if (variable.rfind("SDL_AUDIODRIVER=", 0) == 0 || variable.rfind("SDL_DISKAUDIOFILE=", 0) == 0) continue;
        variables.push_back(variable);
    }
    if (heard) {
        variables.push_back("SDL_AUDIODRIVER=disk");
        variables.push_back("SDL_DISKAUDIOFILE=/dev/null");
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
        peak = RunGame(arguments, window, window ? (width == 720 ? 4 : 2) : 0, state.range(0) == 3);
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
BENCHMARK(GamePeak)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void MusicTrackStreamed(benchmark::State& state) {
    const double before = PeakRssMegabytes(RUSAGE_SELF);
    const engine::MusicStyle style = engine::MusicStyle::Preset(static_cast<int>(state.range(0)));
    double ring = 0.0;
    double notes = 0.0;
    for (auto _ : state) {
        auto renderer = std::make_unique<engine::MusicTrackRenderer>(style);
        const engine::MusicTrackRenderer& watched = *renderer;
        const size_t frames = renderer->frames();
        engine::AudioStream stream(style.name, 2, frames, std::move(renderer));
        ring = static_cast<double>(stream.bufferBytes()) / kMegabyte;
        // Plays it as a voice would, releasing what it has read; the worker keeps a ring ahead.
        for (size_t read = 0; read < frames;) {
            const size_t written = stream.writtenFrames();
            if (written > read) {
                read = written;
                stream.Release(read, 0);
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        while (!stream.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        notes = static_cast<double>(watched.peakHeldBytes()) / kMegabyte;
    }
    state.counters["ring_MB"] = ring;
    state.counters["notes_peak_MB"] = notes;
    state.counters["peak_growth_MB"] = PeakRssMegabytes(RUSAGE_SELF) - before;
}
BENCHMARK(MusicTrackStreamed)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
