#include "engine/audio/synth/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

void KickDrum::Render(float, float, float* out, size_t frames, float sampleRate) const {
    // A sine whose pitch falls fast from a punch to the body, with a short click on top.
    float phase = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float frequency = 45.0f + 110.0f * std::exp(-t / 0.035f);
        phase += frequency / sampleRate;
        const float body = std::sin(kTwoPi * phase) * std::exp(-t / 0.16f);
        const float click = t < 0.004f ? (1.0f - t / 0.004f) * 0.4f : 0.0f;
        out[i] = 0.95f * body + click;
    }
}

void SnareDrum::Render(float, float, float* out, size_t frames, float sampleRate) const {
    NoiseSource noise(seed_);
    StateVariableFilter band;
    band.SetCutoff(2200.0f, sampleRate, 0.8f);
    Oscillator tone;
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float rattle = band.Process(noise.Next()).band * std::exp(-t / 0.075f);
        const float body =
            tone.Sine(185.0f - 25.0f * std::min(t / 0.05f, 1.0f), sampleRate) * std::exp(-t / 0.05f);
        out[i] = 0.8f * rattle + 0.45f * body;
    }
}

void HiHat::Render(float, float, float* out, size_t frames, float sampleRate) const {
    NoiseSource noise(seed_);
    StateVariableFilter high;
    high.SetCutoff(7000.0f, sampleRate, 0.9f);
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float attack = std::min(t / 0.0008f, 1.0f);
        out[i] = 0.5f * high.Process(noise.Next()).high * attack * std::exp(-t / decay_);
    }
}

void BassSynth::Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const {
    const float frequency = NoteFrequency(midiNote);
    Oscillator saw, sub;
    StateVariableFilter filter;
    const AdsrEnvelope amp{0.004f, 0.12f, 0.75f, 0.06f};
    const float baseCutoff = frequency * (1.5f + 4.0f * brightness_);
    for (size_t start = 0; start < frames; start += 32) {
        const float t = static_cast<float>(start) / sampleRate;
        // The filter opens at each note and settles: the pluck that makes a bass line speak.
        filter.SetCutoff(baseCutoff * (1.0f + 3.0f * std::exp(-t / 0.08f)), sampleRate, 1.1f);
        const size_t end = std::min(frames, start + 32);
        for (size_t i = start; i < end; ++i) {
            const float ti = static_cast<float>(i) / sampleRate;
            const float raw = 0.6f * saw.Saw(frequency, sampleRate) + 0.5f * sub.Sine(frequency, sampleRate);
            out[i] = filter.Low(raw) * amp.At(ti, held);
        }
    }
}

void PadSynth::Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const {
    const float frequency = NoteFrequency(midiNote);
    Oscillator a(0.0f), b(0.31f), c(0.67f);
    StateVariableFilter filter;
    filter.SetCutoff(std::min(frequency * (2.0f + 5.0f * brightness_), 6000.0f), sampleRate, 0.7f);
    const AdsrEnvelope amp{0.25f, 0.4f, 0.8f, 0.8f};
    const float detune = std::exp2(7.0f / 1200.0f);
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float raw = a.Saw(frequency, sampleRate) + b.Saw(frequency * detune, sampleRate) +
                          c.Saw(frequency / detune, sampleRate);
        out[i] = filter.Low(raw) * (0.3f * amp.At(t, held));
    }
}

void LeadSynth::Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const {
    const float frequency = NoteFrequency(midiNote);
    Oscillator carrier, modulator, vibrato;
    StateVariableFilter filter;
    filter.SetCutoff(std::min(frequency * 6.0f, 9000.0f), sampleRate, 0.8f);
    const AdsrEnvelope amp{0.008f, 0.15f, 0.65f, 0.15f};
    const PercussiveEnvelope bell{0.002f, 0.35f};
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // Vibrato fades in on held notes only.
        const float depth = 0.004f * std::min(std::max(t - 0.15f, 0.0f) / 0.3f, 1.0f);
        const float f = frequency * (1.0f + depth * vibrato.Sine(5.5f, sampleRate));
        float s = 0.0f;
        switch (voice_) {
            case MusicLead::Square:
                s = filter.Low(carrier.Square(f, sampleRate, 0.5f)) * 0.5f * amp.At(t, held);
                break;
            case MusicLead::Saw:
                s = filter.Low(carrier.Saw(f, sampleRate)) * 0.45f * amp.At(t, held);
                break;
            case MusicLead::Triangle:
                s = carrier.Triangle(f, sampleRate) * 0.6f * amp.At(t, held);
                break;
            case MusicLead::Bell: {
                // Two-operator FM at a ratio of 3.5: the inharmonic partials of struck metal.
                const float level = bell.At(t);
                const float mod = modulator.Sine(f * 3.5f, sampleRate) * 2.2f * level;
                const float phase = carrier.phase();
                carrier.Sine(f, sampleRate);
                s = std::sin(kTwoPi * phase + mod) * 0.45f * level;
                break;
            }
        }
        out[i] = s;
    }
}

void PluckSynth::Render(float midiNote, float, float* out, size_t frames, float sampleRate) const {
    const float frequency = NoteFrequency(midiNote);
    Oscillator saw;
    StateVariableFilter filter;
    const PercussiveEnvelope amp{0.002f, 0.09f};
    for (size_t start = 0; start < frames; start += 32) {
        const float t = static_cast<float>(start) / sampleRate;
        filter.SetCutoff(frequency * (1.0f + (3.0f + 6.0f * brightness_) * std::exp(-t / 0.06f)), sampleRate,
                         1.2f);
        const size_t end = std::min(frames, start + 32);
        for (size_t i = start; i < end; ++i) {
            const float ti = static_cast<float>(i) / sampleRate;
            out[i] = filter.Low(saw.Saw(frequency, sampleRate)) * 0.4f * amp.At(ti);
        }
    }
}

}  // namespace engine
