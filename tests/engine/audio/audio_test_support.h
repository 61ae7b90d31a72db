#pragma once
// A running headless application with its audio system, and the measurements the audio tests share:
// rendering, energy, and the strength of one frequency in a signal; and a stream renderer of known
// samples.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth/noise.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine::testing {

constexpr int kRate = AudioSystem::kSampleRate;

// `seconds` of one value on every sample: the easiest signal to check gains with.
inline AudioClipRef ConstantClip(float value, double seconds, int channels = 1) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    return AudioClip::Create("constant", kRate, channels, std::vector<float>(frames * channels, value));
}

inline AudioClipRef NoiseClip(double seconds, uint32_t seed = 7) {
    NoiseSource noise(seed);
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (float& s : samples) s = 0.5f * noise.Next();
    return AudioClip::Create("noise", kRate, 1, std::move(samples));
}

inline AudioClipRef SineClip(float hertz, double seconds, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / kRate);
    return AudioClip::Create("sine", kRate, 1, std::move(samples));
}

// The left channel of interleaved stereo.
inline std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
    return out;
}

inline double MeanSquare(const std::vector<float>& samples, size_t begin = 0, size_t end = SIZE_MAX) {
    end = std::min(end, samples.size());
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return sum / static_cast<double>(end - begin);
}

// The amplitude of `hertz` in the signal (Goertzel), about 1 for a unit sine of that frequency.
inline double ToneAmplitude(const std::vector<float>& samples, double hertz, double rate = kRate) {
    const double w = 2.0 * std::numbers::pi * hertz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float x : samples) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

// Energy of the signal above `hertz`, summed over a spread of test frequencies (a coarse spectrum
// that needs no transform library).
inline double EnergyAbove(const std::vector<float>& samples, double hertz, double top = 20000.0) {
    double sum = 0.0;
    for (double f = hertz; f <= top; f *= 1.12) {
        const double a = ToneAmplitude(samples, f);
        sum += a * a;
    }
    return sum;
}

// Every frame carries its own index, so a frame out of place, torn or stale shows: left is
// 1 + frame % 30000 steps, right its negative.
inline int16_t PatternLeft(size_t frame) { return static_cast<int16_t>(1 + frame % 30000); }
inline float PatternSample(size_t frame, int channel) {
    const float left = AudioClip::FromPcm16(PatternLeft(frame));
    return channel == 0 ? left : -left;
}

// Writes the pattern, but never past the frames the test allows, and can be made to fail at a frame.
class PatternRenderer final : public StreamRenderer {
public:
    struct Gate {
        std::atomic<size_t> allowed{SIZE_MAX};
        std::atomic<size_t> failAt{SIZE_MAX};
        std::atomic<size_t> calls{0};
    };
    explicit PatternRenderer(Gate& gate) : gate_(gate) {}
    void Render(size_t first, int16_t* out, size_t frames) override {
        ++gate_.calls;
        while (gate_.allowed.load() < first + frames) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (first + frames > gate_.failAt.load()) throw std::runtime_error("the renderer gave up");
        for (size_t i = 0; i < frames; ++i) {
            out[2 * i] = PatternLeft(first + i);
            out[2 * i + 1] = static_cast<int16_t>(-PatternLeft(first + i));
        }
    }

private:
    Gate& gate_;
};

inline std::shared_ptr<AudioStream> PatternStream(PatternRenderer::Gate& gate, size_t frames) {
    return std::make_shared<AudioStream>("pattern", 2, frames, std::make_unique<PatternRenderer>(gate));
}

template <class Done>
inline bool WaitFor(Done done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio(app.System<AudioSystem>()) {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
        audio.SetOutputMode(AudioOutputMode::Offline);
    }

    AudioSource& MakeSource(std::string name = "speaker") {
        return GameObject::Create(std::move(name)).AddComponent<AudioSource>();
    }
    std::vector<float> Render(double seconds) { return RenderFrames(static_cast<size_t>(seconds * kRate)); }
    std::vector<float> RenderFrames(size_t frames) {
        std::vector<float> out(2 * frames);
        audio.Render(out.data(), frames);
        return out;
    }
    AudioMixer& mixer() { return audio.mixer(); }
    AudioMixerGroup& Group(std::string_view name) { return *mixer().FindGroup(name); }

    Application app;
    AudioSystem& audio;
};

}  // namespace engine::testing
