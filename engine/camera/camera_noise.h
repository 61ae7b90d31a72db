#pragma once
// CameraNoise: multi-channel smooth noise on a VirtualCamera's object, the shake of a hand-held or
// speeding camera. It is a deterministic function of the noise clock (no random draws): the same
// clock always gives the same offsets, and the offsets scale exactly with amplitudeGain.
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

    // The offsets at noise clock `time`: position in the camera's frame, rotation as Euler degrees.
    void Sample(float time, Vec3& position, Vec3& rotationDegrees) const;
    // The noise clock: seconds of camera time, sped up by frequencyGain.
    float noiseTime() const { return noiseTime_; }
    void Advance(float deltaTime) { noiseTime_ += deltaTime * frequencyGain; }

private:
    float noiseTime_ = 0.0f;
};

}  // namespace engine
