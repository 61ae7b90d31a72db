// Streamed clips: samples a worker renders a little ahead of the voice, read by the mixer. The real
// mixer in offline mode, the real worker thread; renderers of known samples, and the game's presets.
#include "engine/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_track_renderer.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using testing::AudioTest;
using testing::kRate;
using testing::PatternLeft;
using testing::PatternRenderer;
using testing::PatternSample;
using testing::PatternStream;
using testing::WaitFor;

class AudioStreamTest : public AudioTest {
protected:
    // Mixes `frames` frames in blocks, each once the worker has written it (or has stopped).
    std::vector<float> RenderWritten(AudioStream& stream, size_t frames, size_t block = 1024) {
        std::vector<float> out(2 * frames);
        for (size_t done = 0; done < frames; done += block) {
            const size_t count = std::min(block, frames - done);
            const size_t need = std::min(rendered_ + count + 1, stream.frames());
            EXPECT_TRUE(WaitFor([&] { return stream.writtenFrames() >= need || stream.finished(); }));
            audio.Render(out.data() + 2 * done, count);
            rendered_ += count;
        }
        return out;
    }
    // Frames of `out` (which starts at frame `first` of the stream) that differ from the pattern.
    static size_t PatternMisses(const std::vector<float>& out, size_t first) {
        size_t misses = 0;
        for (size_t i = 0; i < out.size() / 2; ++i) {
            if (out[2 * i] != PatternSample(first + i, 0) || out[2 * i + 1] != PatternSample(first + i, 1)) ++misses;
        }
        return misses;
    }
    static size_t Nonzero(const std::vector<float>& out) {
        size_t count = 0;
        for (float s : out) count += s != 0.0f;
        return count;
    }

    size_t rendered_ = 0;
};

// The samples heard are those of the whole generated track, to the step, over the whole track and its
// end fade, and the voice ends with the track.
TEST_F(AudioStreamTest, AStreamedPresetSoundsAsItsWholeTrack) {
    const MusicStyle style = MusicStyle::Preset(1);
    const AudioClipRef whole = GenerateMusicTrack(style);
    const AudioClipRef streamed = StreamMusicTrack(style);
    ASSERT_NE(streamed->stream(), nullptr);
    EXPECT_EQ(streamed->frames(), whole->frames());
    EXPECT_EQ(streamed->name(), whole->name());
    EXPECT_FALSE(streamed->silent());
    EXPECT_EQ(streamed->sampleBytes(), 0u);
    EXPECT_LT(streamed->stream()->bufferBytes(), size_t{1} << 20);
    ASSERT_TRUE(WaitFor([&] { return streamed->stream()->ready(); }));

    AudioSource& source = MakeSource();
    source.PlayOneShot(streamed);
    const std::vector<float> out = RenderWritten(*streamed->stream(), whole->frames());
    float worst = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
        worst = std::max(worst, std::abs(out[i] - AudioClip::FromPcm16(whole->pcm()[i])));
    EXPECT_LE(worst, 1.0f / AudioClip::kPcmScale);
    EXPECT_EQ(streamed->stream()->gapFrames(), 0u);
    EXPECT_FALSE(source.isPlaying()) << "the voice ends with the track";
    EXPECT_EQ(out[out.size() - 2], 0.0f) << "the end fade reaches silence";
}

// A worker that falls behind: the missing frames play as silence, the voice keeps its time and plays
// the right frames once the worker catches up, and the main thread hears about it once.
TEST_F(AudioStreamTest, AGapPlaysAsSilenceKeepsTheTimeAndIsReportedOnce) {
    PatternRenderer::Gate gate;
    gate.allowed = AudioStream::kReadyFrames;
    const size_t frames = 60000;
    const AudioClipRef clip = AudioClip::CreateStreamed("pattern", kRate, PatternStream(gate, frames));
    AudioStream& stream = *clip->stream();
    ASSERT_TRUE(WaitFor([&] { return stream.ready(); }));
    EXPECT_EQ(stream.writtenFrames(), AudioStream::kReadyFrames);

    LogCapture log;
    AudioSource& source = MakeSource();
    source.PlayOneShot(clip);
    const size_t gapEnd = 40000;
    const std::vector<float> early = RenderFrames(gapEnd);
    const std::vector<float> written(early.begin(), early.begin() + 2 * AudioStream::kReadyFrames);
    EXPECT_EQ(PatternMisses(written, 0), 0u);
    EXPECT_EQ(Nonzero(early), Nonzero(written)) << "what was not written plays as silence";
    EXPECT_EQ(stream.gapFrames(), gapEnd - AudioStream::kReadyFrames);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(2);
    EXPECT_EQ(log.Count("fell behind"), 1u);

    // The worker skips what nobody will hear and renders from the playhead on.
    gate.allowed = SIZE_MAX;
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
    rendered_ = gapEnd;
    const std::vector<float> late = RenderWritten(stream, frames - gapEnd);
    EXPECT_EQ(PatternMisses(late, gapEnd), 0u);
    EXPECT_FALSE(source.isPlaying()) << "the voice ends exactly at the clip's end";
    EXPECT_EQ(Nonzero(RenderFrames(256)), 0u);
    app.RunFrames(2);
    EXPECT_EQ(log.Count("fell behind"), 1u) << "reported once";
}

TEST_F(AudioStreamTest, AStreamThatFailsPlaysSilenceForItsRestAndLogsOnce) {
    PatternRenderer::Gate gate;
    gate.failAt = 30000;
    const AudioClipRef clip = AudioClip::CreateStreamed("pattern", kRate, PatternStream(gate, 50000));
    AudioStream& stream = *clip->stream();
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
    EXPECT_TRUE(stream.failed());

    LogCapture log;
    AudioSource& source = MakeSource();
    source.PlayOneShot(clip);
    const std::vector<float> out = RenderFrames(50000);
    const size_t written = stream.writtenFrames();
    EXPECT_LE(written, 30000u);
    EXPECT_EQ(PatternMisses(std::vector<float>(out.begin(), out.begin() + 2 * written), 0), 0u);
    EXPECT_EQ(Nonzero(std::vector<float>(out.begin() + 2 * written, out.end())), 0u);
    EXPECT_FALSE(source.isPlaying()) << "a failed stream keeps the clip's time";
    app.RunFrames(2);
    EXPECT_EQ(log.Count("the renderer gave up"), 1u);
}

// A stream is read once, front to back: a second voice of its clip and a loop both play silence rather
// than frames the ring no longer holds.
TEST_F(AudioStreamTest, AStreamedClipPlaysOnceOnOneVoice) {
    PatternRenderer::Gate gate;
    const size_t frames = 20000;
    const AudioClipRef clip = AudioClip::CreateStreamed("pattern", kRate, PatternStream(gate, frames));
    ASSERT_TRUE(WaitFor([&] { return clip->stream()->finished(); }));

    AudioSource& first = MakeSource("first");
    AudioSource& second = MakeSource("second");
    first.SetClip(clip);
    first.SetLoop(true);
    first.Play();
    RenderFrames(5000);
    second.PlayOneShot(clip);
    const std::vector<float> out = RenderFrames(frames - 5000);
    EXPECT_EQ(PatternMisses(out, 5000), 0u) << "the second voice adds nothing";
    EXPECT_FALSE(first.isPlayingClip()) << "a streamed clip does not loop";
    EXPECT_TRUE(second.isPlaying()) << "the second voice keeps its own time";
    EXPECT_EQ(Nonzero(RenderFrames(5000)), 0u);
}

// Nothing waits on a worker that is no longer needed: a stopped voice lets it finish, and dropping a
// stream stops it even in the middle of its preparation.
TEST_F(AudioStreamTest, AStoppedVoiceOrADroppedStreamEndsTheWorker) {
    PatternRenderer::Gate gate;
    std::weak_ptr<const AudioClip> watch;
    {
        const AudioClipRef clip =
            AudioClip::CreateStreamed("pattern", kRate, PatternStream(gate, 100 * AudioStream::kRingFrames));
        watch = clip;
        ASSERT_TRUE(WaitFor([&] { return clip->stream()->ready(); }));
        AudioSource& source = MakeSource();
        source.PlayOneShot(clip);
        RenderFrames(10000);
        source.Stop();
        source.SetEnabled(false);  // stops its one-shots too
        RenderFrames(1024);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_TRUE(WaitFor([&] { return clip->stream()->finished(); }))
            << "the worker stops once nobody reads the stream";
        EXPECT_LT(clip->stream()->writtenFrames(), 2 * AudioStream::kRingFrames);
    }
    app.RunFrames(1);
    EXPECT_TRUE(watch.expired()) << "the voice let go of the clip, joining its worker";

    class Endless final : public StreamRenderer {
    public:
        void Prepare(const std::atomic<bool>& stop) override {
            while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        void Render(size_t, int16_t*, size_t) override {}
    };
    auto stream = std::make_unique<AudioStream>("endless", 2, 1000, std::make_unique<Endless>());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stream->ready());
    stream.reset();  // returns: the preparation saw the stop
}

// The group's volume, low-pass, mute and fades act on a streamed voice exactly as on a clip of the
// same samples.
TEST(AudioStreamMixTest, MusicParametersActOnAStreamAsOnAClip) {
    std::vector<int16_t> pcm(2 * 30000);
    for (size_t f = 0; f < pcm.size() / 2; ++f) {
        pcm[2 * f] = PatternLeft(f * 7919);
        pcm[2 * f + 1] = static_cast<int16_t>(-PatternLeft(f * 104729));
    }
    class CopyRenderer final : public StreamRenderer {
    public:
        explicit CopyRenderer(const std::vector<int16_t>& pcm) : pcm_(pcm) {}
        void Render(size_t first, int16_t* out, size_t frames) override {
            std::copy_n(pcm_.data() + 2 * first, 2 * frames, out);
        }

    private:
        const std::vector<int16_t>& pcm_;
    };
    auto run = [&](bool streamed) {
        Application app;
        AudioSystem& audio = app.System<AudioSystem>();
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
        audio.SetOutputMode(AudioOutputMode::Offline);
        AudioClipRef clip = AudioClip::CreatePcm16("pcm", kRate, 2, pcm);
        if (streamed) {
            clip = AudioClip::CreateStreamed(
                "pcm", kRate, std::make_shared<AudioStream>("pcm", 2, pcm.size() / 2, std::make_unique<CopyRenderer>(pcm)));
            EXPECT_TRUE(WaitFor([&] { return clip->stream()->finished(); }));
        }
        AudioSource& source = GameObject::Create("music").AddComponent<AudioSource>();
        source.SetOutputAudioMixerGroup(audio.mixer().FindGroup("Music"));
        source.SetVolume(0.7f);
        source.PlayOneShot(clip);
        std::vector<float> out(2 * 30000);
        const struct {
            float volume, cutoff;
        } steps[] = {{0.0f, 22000.0f}, {-6.0f, 800.0f}, {-80.0f, 800.0f}, {-3.0f, 22000.0f}, {-12.0f, 300.0f}};
        size_t at = 0;
        for (const auto& step : steps) {
            audio.mixer().SetFloat("MusicVolume", step.volume);
            audio.mixer().SetFloat("MusicLowpass", step.cutoff);
            audio.Render(out.data() + 2 * at, 6000);
            at += 6000;
        }
        return out;
    };
    const std::vector<float> fromClip = run(false);
    const std::vector<float> fromStream = run(true);
    ASSERT_GT(testing::MeanSquare(fromClip), 0.0);
    EXPECT_EQ(fromStream, fromClip);
}

}  // namespace
}  // namespace engine
