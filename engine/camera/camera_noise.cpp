#include "engine/camera/camera_noise.h"

#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {

namespace {

// Three sines at unrelated rates: smooth, never quite repeating, peak below 1.
float SmoothNoise(float x) {
    constexpr float kTau = 2.0f * Mathf::PI;
    return 0.6f * std::sin(kTau * x) + 0.3f * std::sin(kTau * 2.13f * x + 1.7f) +
           0.1f * std::sin(kTau * 4.37f * x + 0.5f);
}

// Each channel starts at its own place of the curve, so that the axes do not move in step.
constexpr float kChannelPhase = 0.2371f;

float Channel(const NoiseChannel& channel, float time, int index, float gain) {
    if (channel.amplitude == 0.0f) return 0.0f;
    return channel.amplitude * gain *
           SmoothNoise(time * channel.frequency + kChannelPhase * float(index + 1));
}

}  // namespace

NoiseProfile NoiseProfile::Handheld() {
    NoiseProfile profile;
    profile.position = {NoiseChannel{0.03f, 0.5f}, NoiseChannel{0.03f, 0.45f}, NoiseChannel{0.02f, 0.4f}};
    profile.rotation = {NoiseChannel{0.5f, 0.35f}, NoiseChannel{0.7f, 0.3f}, NoiseChannel{0.3f, 0.25f}};
    return profile;
}

void CameraNoise::Sample(float time, Vec3& position, Vec3& rotationDegrees) const {
    const float scale = gain();
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] = Channel(profile.position[axis], time, axis, scale);
        rotationDegrees[axis] = Channel(profile.rotation[axis], time, axis + 3, scale);
    }
}

float CameraNoise::kickGain() const {
    if (kickStrength_ <= 0.0f || kickAge_ >= kickSeconds_) return 0.0f;
    // Quadratic ease-out: the knock is felt at once and settles without a step at its end.
    const float left = 1.0f - kickAge_ / kickSeconds_;
    return kickStrength_ * left * left;
}

void CameraNoise::Advance(float deltaTime) {
    const float kick = kickGain();
    const float boost = kickStrength_ > 0.0f ? kKickClockBoost * kick : 0.0f;
    noiseTime_ += deltaTime * frequencyGain * (1.0f + boost);
    if (kickStrength_ > 0.0f) {
        kickAge_ += deltaTime;
        if (kickAge_ >= kickSeconds_) kickStrength_ = 0.0f;
    }
}

void CameraNoise::Kick(float strength, float seconds) {
    if (!std::isfinite(strength) || !std::isfinite(seconds) || strength <= 0.0f || seconds <= 0.0f) return;
    if (strength <= kickGain()) return;
    kickStrength_ = strength;
    kickSeconds_ = seconds;
    kickAge_ = 0.0f;
}

}  // namespace engine
