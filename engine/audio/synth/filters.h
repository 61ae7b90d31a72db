#pragma once
// Filters for synthesis and mixing. The state-variable filter is the trapezoidal (zero-delay feedback)
// form: its cutoff may move every few samples without the zipper noise or blow-ups of a biquad whose
// coefficients are swapped under it.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// A 2-pole (12 dB per octave) filter giving low-, band- and high-pass outputs of one input.
class StateVariableFilter {
public:
    struct Outputs {
        float low;
        float band;
        float high;
    };

    // `resonance` 0.5 gives a Butterworth low-pass; higher values peak at the cutoff.
    void SetCutoff(float hertz, float sampleRate, float resonance = 0.70710678f) {
        const float nyquistSafe = 0.49f * sampleRate;
        const float fc = std::clamp(hertz, 1.0f, nyquistSafe);
        const float g = std::tan(std::numbers::pi_v<float> * fc / sampleRate);
        k_ = 1.0f / std::max(resonance, 0.05f);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Outputs Process(float input) {
        const float v3 = input - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, input - k_ * v1 - v2};
    }
    float Low(float input) { return Process(input).low; }
    void Reset() { ic1_ = ic2_ = 0.0f; }
    // Settles the filter as if `input` had been held for ever, so that switching it into a running
    // signal does not start with a jump.
    void Prime(float input) {
        ic1_ = 0.0f;
        ic2_ = input;
    }

private:
    float k_ = 1.41421356f;
    float a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// A 1-pole low-pass (6 dB per octave), also used to smooth control values.
class OnePoleFilter {
public:
    void SetCutoff(float hertz, float sampleRate) {
        coefficient_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hertz / sampleRate);
    }
    // Reaches 63% of a step after `seconds`.
    void SetTimeConstant(float seconds, float sampleRate) {
        coefficient_ = 1.0f - std::exp(-1.0f / (std::max(seconds, 1e-6f) * sampleRate));
    }
    float Process(float input) {
        state_ += (input - state_) * coefficient_;
        return state_;
    }
    float value() const { return state_; }
    void Reset(float value = 0.0f) { state_ = value; }

private:
    float coefficient_ = 1.0f;
    float state_ = 0.0f;
};

}  // namespace engine
