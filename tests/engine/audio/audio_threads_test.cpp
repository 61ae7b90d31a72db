#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/synth/music_track_renderer.h"
#include "engine/core/errors.h"

namespace engine {
namespace {

using testing::AudioTest;
using testing::ConstantClip;

// The mixing side runs on its own thread here, as it does with a sound card.
class MixingThreadTest : public AudioTest {
protected:
    void StartMixing(const std::function<void()>& perBlock = {}) {
        mixing_ = std::thread([this, perBlock] {
            std::vector<float> block(2 * 256);
            while (!stop_.load()) {
                audio.Render(block.data(), 256);
                if (perBlock) perBlock();
            }
        });
    }
    void StopMixing() {
        stop_ = true;
        if (mixing_.joinable()) mixing_.join();
    }
    ~MixingThreadTest() override { StopMixing(); }

    std::atomic<bool> stop_{false};
    std::thread mixing_;
};

TEST_F(MixingThreadTest, ParameterWritesNeverTear) {
    // Two values whose bit patterns differ in every byte: half of one and half of the other would be
    // neither.
    const float a = -80.0f, b = -3.1415927f;
    std::atomic<long> torn{0}, reads{0};
    StartMixing([&] {
        for (const char* name : {"SoundVolume", "MusicVolume"}) {
            float value = 0.0f;
            mixer().GetFloat(name, value);
            if (value != 0.0f && value != a && value != b) ++torn;
            ++reads;
        }
    });
    for (int i = 0; i < 200000; ++i) {
        mixer().SetFloat("SoundVolume", (i & 1) ? a : b);
        mixer().SetFloat("MusicVolume", (i & 1) ? b : a);
        mixer().SetFloat("MusicLowpass", (i & 1) ? 100.0f : 5000.0f);
    }
    while (reads.load() < 1000) std::this_thread::yield();
    StopMixing();
    EXPECT_EQ(torn.load(), 0);
}

TEST_F(MixingThreadTest, PlayingAndStoppingWhileMixingLosesNoVoice) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.01f, 0.02));
    AudioClipRef shot = ConstantClip(0.01f, 0.005);
    StartMixing();
    for (int i = 0; i < 20000; ++i) {
        switch (i % 4) {
            case 0:
                source.Play();
                break;
            case 1:
                source.PlayOneShot(shot);
                break;
            case 2:
                source.SetPitch(i % 8 == 2 ? 2.0f : 1.0f);
                break;
            case 3:
                if (i % 12 == 3) source.Stop();
                break;
        }
        if (i % 64 == 0) app.RunFrame();  // the frame loop frees finished voices
    }
    source.Stop();
    // Every voice ends by itself or by the stop; the pool must drain completely.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.playingVoiceCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    StopMixing();
    EXPECT_EQ(audio.playingVoiceCount(), 0u);
    app.RunFrame();
    source.PlayOneShot(shot);
    EXPECT_EQ(audio.playingVoiceCount(), 1u);
}

// Machines without a sound card use SDL's dummy driver; forcing it keeps this test the same everywhere.
// The ring shared by a stream's worker and the mixing thread, both running flat out and wrapping the
// ring many times: every frame heard is the stream's own frame at that time, never a stale or torn
// one, and the frames that miss are exactly those counted as the gap.
TEST_F(MixingThreadTest, AStreamReadWhileItsWorkerWritesGivesItsOwnFramesOrSilence) {
    testing::PatternRenderer::Gate gate;
    const size_t frames = 8 * AudioStream::kRingFrames;
    const AudioClipRef clip = AudioClip::CreateStreamed("pattern", testing::kRate, testing::PatternStream(gate, frames));
    ASSERT_TRUE(testing::WaitFor([&] { return clip->stream()->ready(); }));
    MakeSource().PlayOneShot(clip);  // taken by the first block the mixing thread renders
    std::vector<float> out(2 * frames);
    std::thread mixing([&] {
        for (size_t done = 0; done < frames; done += 256) {
            audio.Render(out.data() + 2 * done, std::min<size_t>(256, frames - done));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    mixing.join();
    size_t heard = 0, silent = 0, wrong = 0;
    for (size_t f = 0; f < frames; ++f) {
        if (out[2 * f] == 0.0f && out[2 * f + 1] == 0.0f) {
            ++silent;
        } else if (out[2 * f] == testing::PatternSample(f, 0) && out[2 * f + 1] == testing::PatternSample(f, 1)) {
            ++heard;
        } else {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GE(heard, AudioStream::kReadyFrames);
    EXPECT_EQ(silent, clip->stream()->gapFrames());
}

class AudioDeviceTest : public AudioTest {
protected:
    AudioDeviceTest() {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        if (previous) previous_ = previous;
        hadPrevious_ = previous != nullptr;
    }
    ~AudioDeviceTest() override {
        audio.CloseDevice();
        if (hadPrevious_) {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    std::string previous_;
    bool hadPrevious_ = false;
};

TEST_F(AudioDeviceTest, DummyDeviceMixesInRealTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_EQ(audio.outputMode(), AudioOutputMode::Device);
    EXPECT_EQ(audio.deviceDriver(), "dummy");
    std::vector<float> buffer(512);
    EXPECT_THROW(audio.Render(buffer.data(), 256), InvalidOperationError);

    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.0f, 0.1));
    source.Play();
    const auto started = std::chrono::steady_clock::now();
    while (source.isPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(60))
        << "the device's clock, not the frame loop, moves the voice";

    audio.CloseDevice();
    EXPECT_EQ(audio.outputMode(), AudioOutputMode::Virtual);
    EXPECT_EQ(audio.deviceDriver(), "");
}

// A streamed track on the device's thread, and the system going away while the track's worker runs
// and its voice sounds: the device stops first, then the voice lets go of the stream, whose worker is
// joined.
TEST_F(AudioDeviceTest, AStreamedTrackPlaysOnTheDeviceAndEndsCleanlyWithTheSystem) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.OpenDevice());
    const AudioClipRef track = StreamMusicTrack(MusicStyle::Preset(0));
    ASSERT_TRUE(testing::WaitFor([&] { return track->stream()->ready(); }));
    AudioSource& source = MakeSource();
    source.SetClip(track);
    source.Play();
    EXPECT_TRUE(testing::WaitFor([&] { return source.time() > 0.05f; }));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(track->stream()->finished()) << "a track of a minute is still being rendered";
}

TEST_F(AudioDeviceTest, UnusableDriverFallsBackToTheDummyOne) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_EQ(audio.deviceDriver(), "dummy");
}

TEST_F(AudioDeviceTest, DeviceModeIsNotSetDirectly) {
    EXPECT_THROW(audio.SetOutputMode(AudioOutputMode::Device), ArgumentError);
}

}  // namespace
}  // namespace engine
