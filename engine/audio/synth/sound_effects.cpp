/*
 * Synthesises three short mono effects as audio clips. Each generator starts from a silent buffer,
 * writes its sound from oscillators, envelopes or filtered noise, and then passes it through
 * FadeOut and Normalize before handing the buffer to the clip. The fade comes before the
 * normalising so that the peak is measured on the samples that are actually kept.
 */
#include "engine/audio/synth/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine {

namespace {
constexpr int kRate = 48000;
constexpr float kRateF = static_cast<float>(kRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRateF), 0.0f);
}

// Brings the last `seconds` down to silence along a half cosine, so that no effect ends on a step.
void FadeOut(std::vector<float>& samples, float seconds) {
    // A fade longer than the effect covers the whole of it.
    const auto frames = std::min(samples.size(), static_cast<size_t>(seconds * kRateF));
    const size_t begin = samples.size() - frames;
    for (size_t i = 0; i < frames; ++i) {
        // Counting from i + 1 makes x reach 1 on the last sample, where the gain is zero.
        const float x = static_cast<float>(i + 1) / static_cast<float>(frames);
        samples[begin + i] *= 0.5f + 0.5f * std::cos(std::numbers::pi_v<float> * x);
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::abs(s));
    // A silent buffer has no peak to scale by, and dividing by it would fill the samples with NaN.
    if (top <= 0.0f) return;
    for (float& s : samples) s *= peak / top;
}

// One struck note of the chime: a few harmonic partials, the higher ones dying faster.
void AddChimeNote(std::vector<float>& out, float startSeconds, float frequency, float level) {
    // Each row holds the frequency ratio, gain and decay. The ratio 4.2 lies off the whole
    // multiples, which adds a slight metallic edge.
    static constexpr float partials[][3] = {
        {1.0f, 1.0f, 0.16f}, {2.0f, 0.45f, 0.09f}, {3.0f, 0.22f, 0.05f}, {4.2f, 0.10f, 0.03f}};
    const auto begin = static_cast<size_t>(startSeconds * kRateF);
    for (const auto& [ratio, gain, decay] : partials) {
        const PercussiveEnvelope envelope{0.0015f, decay};
        const float step = frequency * ratio / kRateF;
        float phase = 0.0f;
        for (size_t i = begin; i < out.size(); ++i) {
            const float t = static_cast<float>(i - begin) / kRateF;
            // Adding rather than assigning lets the second note ring over the tail of the first.
            out[i] += level * gain * std::sin(kTwoPi * phase) * envelope.At(t);
            phase += step;
            // Wrapping keeps the phase small, so the float stays precise. One subtraction is
            // enough because a step is well below a whole cycle.
            if (phase >= 1.0f) phase -= 1.0f;
        }
    }
}
}  // namespace

AudioClipRef GenerateCollectChime() {
    std::vector<float> out = Silence(0.6f);
    AddChimeNote(out, 0.0f, NoteFrequency(88.0f), 0.8f);   // E6
    AddChimeNote(out, 0.07f, NoteFrequency(95.0f), 1.0f);  // B6, a fifth up
    FadeOut(out, 0.1f);
    Normalize(out, 0.9f);
    return AudioClip::Create("Collect", kRate, 1, std::move(out));
}

AudioClipRef GeneratePutThud() {
    std::vector<float> out = Silence(0.2f);
    // The seed is fixed, so the effect comes out the same at every load.
    NoiseSource noise(0x7075u);
    StateVariableFilter clickTone, bodyNoise;
    clickTone.SetCutoff(3000.0f, kRateF, 0.7f);
    bodyNoise.SetCutoff(400.0f, kRateF, 0.7f);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRateF;
        // The pitch drops like a soft object settling onto a surface.
        const float frequency = 55.0f + 105.0f * std::exp(-t / 0.025f);
        // The frequency falls from 160 Hz towards 55 Hz, so it has to be summed frame by frame.
        // The phase needs no wrap: it reaches only about 14 cycles in 0.2 s.
        phase += frequency / kRateF;
        // The 2 ms ramp at the front keeps the body from starting with a step.
        const float body = std::sin(kTwoPi * phase) * std::min(t / 0.002f, 1.0f) * std::exp(-t / 0.05f);
        const float white = noise.Next();
        const float click = clickTone.Low(white) * std::exp(-t / 0.003f);
        const float rustle = bodyNoise.Low(white) * std::exp(-t / 0.03f);
        out[i] = 0.9f * body + 0.35f * click + 0.3f * rustle;
    }
    FadeOut(out, 0.05f);
    Normalize(out, 0.8f);
    return AudioClip::Create("Put", kRate, 1, std::move(out));
}

AudioClipRef GenerateThrowWhoosh() {
    constexpr float length = 0.45f;
    std::vector<float> out = Silence(length);
    NoiseSource noise(0x7730u);
    StateVariableFilter band, air;
    air.SetCutoff(6000.0f, kRateF, 0.6f);
    // The band filter is retuned once per 32 frames, about every 0.67 ms, instead of for each
    // sample.
    for (size_t start = 0; start < out.size(); start += 32) {
        const float x = static_cast<float>(start) / static_cast<float>(out.size());
        // The band sweeps up as the object leaves the hand and falls back as it flies off.
        const float sweep = std::sin(std::numbers::pi_v<float> * std::pow(x, 0.7f));
        // The cutoff goes from 400 Hz up to 2600 Hz and back, peaking about 37% of the way
        // through.
        band.SetCutoff(400.0f + 2200.0f * sweep, kRateF, 2.0f);
        const size_t end = std::min(out.size(), start + 32);
        for (size_t i = start; i < end; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(out.size());
            // The exponent 0.8 puts the loudest point near 42% of the length, a little after the
            // top of the sweep.
            const float swell = std::pow(std::sin(std::numbers::pi_v<float> * std::pow(u, 0.8f)), 2.0f);
            const float white = noise.Next();
            out[i] = swell * (band.Process(white).band + 0.08f * air.Process(white).high);
        }
    }
    FadeOut(out, 0.03f);
    Normalize(out, 0.75f);
    return AudioClip::Create("Throw", kRate, 1, std::move(out));
}

}  // namespace engine
