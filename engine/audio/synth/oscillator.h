#pragma once
// Band-limited oscillators on a running phase (0..1). Saw and square use polyBLEP corrections at their
// jumps, which removes most of the aliasing of the naive shapes for a few operations per sample.
#include <cmath>
#include <numbers>

namespace engine {

class Oscillator {
public:
    explicit Oscillator(float phase = 0.0f) : phase_(phase) {}

    float Sine(float frequency, float sampleRate) {
        const float out = std::sin(2.0f * std::numbers::pi_v<float> * phase_);
        Step(frequency / sampleRate);
        return out;
    }
    float Saw(float frequency, float sampleRate) {
        const float dt = frequency / sampleRate;
        const float out = 2.0f * phase_ - 1.0f - Blep(phase_, dt);
        Step(dt);
        return out;
    }
    // `width` is the fraction of the cycle spent high.
    float Square(float frequency, float sampleRate, float width = 0.5f) {
        const float dt = frequency / sampleRate;
        float shifted = phase_ + 1.0f - width;
        shifted -= std::floor(shifted);
        const float out = (phase_ < width ? 1.0f : -1.0f) + Blep(phase_, dt) - Blep(shifted, dt);
        Step(dt);
        return out;
    }
    float Triangle(float frequency, float sampleRate) {
        const float out = 1.0f - 4.0f * std::abs(phase_ - 0.5f);
        Step(frequency / sampleRate);
        return out;
    }

    float phase() const { return phase_; }
    void SetPhase(float phase) { phase_ = phase - std::floor(phase); }

    // The polyBLEP residual at phase t for a phase step dt: the correction that smooths a unit jump.
    static float Blep(float t, float dt) {
        if (dt <= 0.0f) return 0.0f;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

private:
    void Step(float dt) {
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    }

    float phase_;
};

// MIDI note number to hertz (69 = A4 = 440 Hz).
inline float NoteFrequency(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

}  // namespace engine
