#include "engine/camera/camera_noise.h"

#include <gtest/gtest.h>

#include "camera_test_support.h"

namespace engine::testing {
namespace {

class CameraNoiseTest : public CameraWorld {
protected:
    CameraNoise& MakeNoise(const std::string& name = "Shaker") {
        return GameObject::Create(name).AddComponent<CameraNoise>();
    }
    struct Offsets {
        Vec3 position;
        Vec3 rotation;
    };
    static Offsets At(const CameraNoise& noise, float time) {
        Offsets o;
        noise.Sample(time, o.position, o.rotation);
        return o;
    }
};

TEST_F(CameraNoiseTest, TheSameClockGivesTheSameOffsetsAndTheyScaleExactlyWithTheGain) {
    CameraNoise& one = MakeNoise("One");
    CameraNoise& other = MakeNoise("Other");
    bool moved = false;
    for (float time : {0.0f, 0.37f, 1.5f, 12.25f, 300.0f}) {
        SCOPED_TRACE(time);
        const Offsets base = At(one, time);
        EXPECT_EQ(At(one, time).position, base.position);
        EXPECT_EQ(At(other, time).rotation, base.rotation) << "no per-object random draws";
        moved = moved || glm::length(base.position) > 0.0f;
        for (float gain : {0.0f, 2.5f}) {
            other.amplitudeGain = gain;
            const Offsets scaled = At(other, time);
            ExpectNear(scaled.position, base.position * gain, 1e-6f);
            ExpectNear(scaled.rotation, base.rotation * gain, 1e-5f);
        }
        other.amplitudeGain = 1.0f;
    }
    EXPECT_TRUE(moved) << "the hand-held profile shakes";
}

TEST_F(CameraNoiseTest, TheNoiseIsSmoothAndItsAxesDoNotMoveInStep) {
    CameraNoise& noise = MakeNoise();
    float largestStep = 0.0f;
    Offsets last = At(noise, 0.0f);
    for (int frame = 1; frame <= 600; ++frame) {
        const Offsets now = At(noise, float(frame) / 60.0f);
        largestStep = std::max(largestStep, glm::length(now.rotation - last.rotation));
        last = now;
    }
    // The largest rotation amplitude is 0.7 degrees: a frame's step stays a small part of it.
    EXPECT_LT(largestStep, 0.1f);
    const Offsets sample = At(noise, 2.0f);
    EXPECT_NE(sample.rotation.x / noise.profile.rotation[0].amplitude,
              sample.rotation.y / noise.profile.rotation[1].amplitude);
}

TEST_F(CameraNoiseTest, AChannelWithoutAmplitudeStaysStill) {
    CameraNoise& noise = MakeNoise();
    noise.profile.position[1].amplitude = 0.0f;
    noise.profile.rotation[2] = NoiseChannel{0.0f, 3.0f};
    for (float time : {0.1f, 0.9f, 4.0f}) {
        const Offsets o = At(noise, time);
        EXPECT_EQ(o.position.y, 0.0f);
        EXPECT_EQ(o.rotation.z, 0.0f);
    }
}

TEST_F(CameraNoiseTest, TheFrequencyGainSpeedsUpTheNoiseClock) {
    CameraNoise& noise = MakeNoise();
    noise.frequencyGain = 3.0f;
    noise.Advance(0.5f);
    EXPECT_FLOAT_EQ(noise.noiseTime(), 1.5f);
}

TEST_F(CameraNoiseTest, TheLiveCameraIsShakenInItsOwnFrameByTheSampledOffsets) {
    VirtualCamera& vcam = MakeVirtualCamera("Shaky", 10, Vec3(2, 3, 4));
    vcam.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    CameraNoise& noise = vcam.gameObject().AddComponent<CameraNoise>();
    noise.amplitudeGain = 4.0f;
    vcam.UpdateState(0.25f);
    const Offsets o = At(noise, 0.25f);
    ExpectNear(vcam.state().position, Vec3(2, 3, 4) + Quaternion::Euler(0, 90, 0) * o.position, 1e-5f);
    ExpectSameRotation(vcam.state().rotation, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(o.rotation),
                       1e-3f);

    noise.SetEnabled(false);
    vcam.UpdateState(0.25f);
    ExpectNear(vcam.state().position, Vec3(2, 3, 4));
}

}  // namespace
}  // namespace engine::testing
