// The audio hot paths: mixing voices through the groups and the music low-pass (the device's thread
// does this all the time the game plays), the engine sounds of a full field, the per-frame advance of
// headless runs, playing a one-shot (which must not allocate), generating every clip, and the music
// a heard run streams: mixing its voice (which must not allocate) and its worker's CPU.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/music_track_renderer.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/sound_effects.h"
#include "engine/audio/voice_table.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace {

using namespace engine;

constexpr size_t kDeviceBlock = 512;  // what the device asks for at a time

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

AudioClipRef Noise(const char* name, double seconds, int channels, uint32_t seed) {
    NoiseSource noise(seed);
    std::vector<float> samples(static_cast<size_t>(seconds * AudioSystem::kSampleRate) * channels);
    for (float& s : samples) s = 0.1f * noise.Next();
    return AudioClip::Create(name, AudioSystem::kSampleRate, channels, std::move(samples));
}

class AudioWorld {
public:
    AudioWorld() : audio(app.System<AudioSystem>()) {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
        audio.SetOutputMode(AudioOutputMode::Offline);
    }
    AudioSource& Source(const char* group) {
        AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
        source.SetOutputAudioMixerGroup(audio.mixer().FindGroup(group));
        return source;
    }
    // Renders one second the way the device does, in device-sized blocks; returns the CPU seconds.
    double RenderSecond() {
        const double start = ProcessCpuSeconds();
        for (size_t done = 0; done < AudioSystem::kSampleRate; done += kDeviceBlock) {
            audio.Render(block.data(), kDeviceBlock);
        }
        benchmark::DoNotOptimize(block.data());
        return ProcessCpuSeconds() - start;
    }

    Application app;
    AudioSystem& audio;
    std::vector<float> block = std::vector<float>(2 * kDeviceBlock);
};

// One iteration is one second of audio: its CPU time is the share of a core the mixing takes
// (budget: under 5%, that is under 0.05 s).
void BM_AudioMix32VoicesWithLowpass(benchmark::State& state) {
    AudioWorld world;
    AudioClipRef mono = Noise("mono", 0.7, 1, 3);
    AudioClipRef stereo = Noise("stereo", 1.3, 2, 5);
    for (int i = 0; i < 32; ++i) {
        AudioSource& source = world.Source(i % 2 ? "Music" : "SFX");
        source.SetClip(i % 3 ? mono : stereo);
        source.SetLoop(true);
        source.SetPitch(0.8f + 0.03f * static_cast<float>(i));  // every voice resamples
        source.Play();
    }
    bool muffled = false;
    double cpu = 0.0;
    for (auto _ : state) {
        // The cutoff moves every second, so the filter's glide is part of the cost.
        muffled = !muffled;
        world.audio.mixer().SetFloat("MusicLowpass", muffled ? 100.0f : 5000.0f);
        cpu += world.RenderSecond();
    }
    state.counters["cpu_s_per_audio_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["voices"] = static_cast<double>(world.audio.playingVoiceCount());
}
BENCHMARK(BM_AudioMix32VoicesWithLowpass)->Unit(benchmark::kMillisecond);

// The engine sounds of a field of seven cars, each generated as it plays.
void BM_AudioEngineSoundsOfSevenCars(benchmark::State& state) {
    AudioWorld world;
    std::vector<EngineSoundSynth*> synths;
    for (int i = 0; i < 7; ++i) {
        EngineSoundSynth& synth = GameObject::Create("car").AddComponent<EngineSoundSynth>();
        synth.engineCurrentRPM = 2000.0f + 600.0f * static_cast<float>(i);
        synth.gasPedalPressing = true;
        synths.push_back(&synth);
    }
    double cpu = 0.0;
    for (auto _ : state) {
        for (EngineSoundSynth* synth : synths) synth->engineCurrentRPM += 50.0f;
        world.app.RunFrame();  // publishes the revs
        cpu += world.RenderSecond();
    }
    state.counters["cpu_s_per_audio_s"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioEngineSoundsOfSevenCars)->Unit(benchmark::kMillisecond);

// Headless runs: every frame moves the whole pool on without computing a sample.
void BM_AudioVirtualFrameAdvance(benchmark::State& state) {
    AudioWorld world;
    AudioClipRef clip = Noise("clip", 2.0, 1, 9);
    for (uint32_t i = 0; i < VoiceTable::kCapacity; ++i) {
        AudioSource& source = world.Source("SFX");
        source.SetClip(clip);
        source.SetLoop(true);
        source.Play();
    }
    VoiceTable& voices = world.audio.voices();
    for (auto _ : state) {
        voices.Advance(1.0 / 60.0);
        voices.Collect();
    }
}
BENCHMARK(BM_AudioVirtualFrameAdvance);

// Playing a one-shot, mixing it and letting it end must not touch the heap.
void BM_AudioPlayOneShot(benchmark::State& state) {
    AudioWorld world;
    AudioSource& source = world.Source("SFX");
    AudioClipRef clip = Noise("tick", 0.001, 1, 11);  // ends within one block
    // Warm up: the first plays and renders settle every lazily made part.
    for (int i = 0; i < 100; ++i) {
        source.PlayOneShot(clip);
        world.audio.Render(world.block.data(), 256);
    }
    const long before = bench_support::AllocationCount();
    long plays = 0;
    for (auto _ : state) {
        source.PlayOneShot(clip, 0.5f);
        if (++plays % 16 == 0) world.audio.Render(world.block.data(), 256);
    }
    state.counters["allocs_per_play"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioPlayOneShot);

// Every clip the game makes at load: three effects and the four music tracks (budget: well under 1 s).
void BM_AudioGenerateAllClips(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenerateCollectChime());
        benchmark::DoNotOptimize(GeneratePutThud());
        benchmark::DoNotOptimize(GenerateThrowWhoosh());
        for (int i = 0; i < MusicStyle::PresetCount(); ++i)
            benchmark::DoNotOptimize(GenerateMusicTrack(MusicStyle::Preset(i)));
    }
}
BENCHMARK(BM_AudioGenerateAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

// Streams a generated track's samples by copying them: a worker that never allocates, so that the
// allocations counted while mixing are the mixing side's alone.
class CopyRenderer final : public StreamRenderer {
public:
    explicit CopyRenderer(AudioClipRef clip) : clip_(std::move(clip)) {}
    void Render(size_t first, int16_t* out, size_t frames) override {
        std::copy_n(clip_->pcm().data() + 2 * first, 2 * frames, out);
    }

private:
    AudioClipRef clip_;
};

// A streamed track on the music group through its low-pass, as the device mixes it: one iteration is
// one second of audio, mixed once the worker has written it. "allocs_per_block" must stay 0.
void BM_AudioMixStreamedMusic(benchmark::State& state) {
    AudioWorld world;
    const AudioClipRef whole = GenerateMusicTrack(MusicStyle::Preset(0));
    const AudioClipRef track = AudioClip::CreateStreamed(
        "streamed", AudioSystem::kSampleRate,
        std::make_shared<AudioStream>("streamed", 2, whole->frames(), std::make_unique<CopyRenderer>(whole)));
    AudioStream& stream = *track->stream();
    while (!stream.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.audio.mixer().SetFloat("MusicLowpass", 800.0f);
    world.Source("Music").PlayOneShot(track);
    world.audio.Render(world.block.data(), kDeviceBlock);
    size_t mixed = kDeviceBlock;
    long allocations = 0;
    long blocks = 0;
    for (auto _ : state) {
        if (mixed + AudioSystem::kSampleRate > track->frames()) {
            state.SkipWithError("the track ended");
            break;
        }
        state.PauseTiming();
        while (stream.writtenFrames() < mixed + AudioSystem::kSampleRate + 1)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        const long before = bench_support::AllocationCount();
        world.RenderSecond();
        allocations += bench_support::AllocationCount() - before;
        blocks += AudioSystem::kSampleRate / kDeviceBlock;
        mixed += AudioSystem::kSampleRate / kDeviceBlock * kDeviceBlock;
    }
    state.counters["allocs_per_block"] = blocks > 0 ? static_cast<double>(allocations) / static_cast<double>(blocks) : 0.0;
    state.counters["gap_frames"] = static_cast<double>(stream.gapFrames());
}
BENCHMARK(BM_AudioMixStreamedMusic)->Unit(benchmark::kMillisecond)->Iterations(20);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// What a streamed track's worker does, preset by preset, on this thread: "prepare_ms" the pass for
// the peak before a track first plays (a track that comes back skips it), "cpu_ms_per_music_s" the
// rendering per second of music (budget: a few milliseconds, under 1% of a core), and "notes_peak_KiB"
// the most note samples it held.
void BM_MusicStreamWorker(benchmark::State& state) {
    const MusicStyle style = MusicStyle::Preset(static_cast<int>(state.range(0)));
    double prepare = 0.0, render = 0.0, seconds = 0.0;
    size_t held = 0;
    std::vector<int16_t> block(2 * AudioStream::kBlockFrames);
    for (auto _ : state) {
        // A style of its own, so that no peak is remembered from an earlier iteration.
        MusicStyle fresh = style;
        fresh.name = fmt::format("{} {}", style.name, state.iterations());
        MusicTrackRenderer renderer(fresh);
        const std::atomic<bool> stop{false};
        double start = ThreadCpuSeconds();
        renderer.Prepare(stop);
        prepare += ThreadCpuSeconds() - start;
        start = ThreadCpuSeconds();
        for (size_t first = 0; first < renderer.frames(); first += AudioStream::kBlockFrames)
            renderer.Render(first, block.data(), std::min(AudioStream::kBlockFrames, renderer.frames() - first));
        render += ThreadCpuSeconds() - start;
        seconds += static_cast<double>(renderer.frames()) / MusicTrackRenderer::kSampleRate;
        held = std::max(held, renderer.peakHeldBytes());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["prepare_ms"] = 1e3 * prepare / n;
    state.counters["cpu_ms_per_music_s"] = 1e3 * render / seconds;
    state.counters["notes_peak_KiB"] = static_cast<double>(held) / 1024.0;
}
BENCHMARK(BM_MusicStreamWorker)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
