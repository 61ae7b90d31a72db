#pragma once
// CameraNoise: multi-channel smooth noise on a VirtualCamera's object, the shake of a hand-held or
// speeding camera. It is a deterministic function of the noise clock (no random draws): the same
// clock always gives the same offsets, and the offsets scale exactly with the gain.
//
// The gain is amplitudeGain, which its owner sets (a steady shake, say with speed), plus a kick: a jolt
// that starts at its strength and falls to nothing over its own seconds of camera time, easing out, while
// it also runs the noise clock faster so that a jolt reads as a knock rather than a slow sway.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"

namespace engine {

struct NoiseChannel {
    float amplitude = 0.0f;  // world units (position) or degrees (rotation)
    float frequency = 0.0f;  // cycles per second of the noise clock
};

struct NoiseProfile {
    std::array<NoiseChannel, 3> position{};  // along the camera's right, up, forward
    std::array<NoiseChannel, 3> rotation{};  // degrees about the camera's x, y, z
    // A gentle drift, as of a camera held by hand.
    static NoiseProfile Handheld();
};

class CameraNoise : public Behaviour {
public:
    NoiseProfile profile = NoiseProfile::Handheld();
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;

    // While a kick lasts the noise clock runs (1 + kKickClockBoost x the kick's gain now) times as fast.
    static constexpr float kKickClockBoost = 6.0f;

    // The offsets at noise clock `time`: position in the camera's frame, rotation as Euler degrees.
    void Sample(float time, Vec3& position, Vec3& rotationDegrees) const;
    // The noise clock: seconds of camera time, sped up by frequencyGain (and a kick).
    float noiseTime() const { return noiseTime_; }
    // Moves the clock on and lets the kick decay.
    void Advance(float deltaTime);

    // A jolt of `strength` that is gone after `seconds`. A weaker kick during a stronger one changes
    // nothing; a stronger one starts over. Negative or non-finite strengths and seconds <= 0 are ignored.
    void Kick(float strength, float seconds);
    // What the kick adds to the gain now.
    float kickGain() const;
    // The gain the offsets are scaled by: amplitudeGain plus the kick.
    float gain() const { return amplitudeGain + kickGain(); }

private:
    float noiseTime_ = 0.0f;
    float kickStrength_ = 0.0f;
    float kickSeconds_ = 0.0f;
    float kickAge_ = 0.0f;
};

}  // namespace engine
