/*
 * Checks the camera shake through what a caller can see: offsets sampled at a given time, the
 * clock that Advance moves, the gain made of a steady part and a fading kick, and the state of a
 * virtual camera that carries the noise. Sampling takes its time as an argument, so the tests on
 * the shape of the noise need no clock at all. The tests on kicks and speed call Advance and read
 * the clock and gains after it. The last test joins both: one camera update must advance the clock
 * and apply the offsets found there.
 */
#include "engine/camera/camera_noise.h"

#include <gtest/gtest.h>

#include <cmath>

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
        // The base offsets are read at a gain of 1, both here and on the other object, whose gain
        // is put back at the end of each round. Without that, the comparison in the next round
        // would fail.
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
    // A noise that returned zero everywhere would satisfy each check in the loop, so at least one
    // time has to give a real offset.
    EXPECT_TRUE(moved) << "the hand-held profile shakes";
}

TEST_F(CameraNoiseTest, TheNoiseIsSmoothAndItsAxesDoNotMoveInStep) {
    CameraNoise& noise = MakeNoise();
    float largestStep = 0.0f;
    Offsets last = At(noise, 0.0f);
    for (int frame = 1; frame <= 600; ++frame) {
        // Ten seconds at 60 frames each. The time comes from the frame number instead of a running
        // sum, so rounding does not pile up.
        const Offsets now = At(noise, float(frame) / 60.0f);
        largestStep = std::max(largestStep, glm::length(now.rotation - last.rotation));
        last = now;
    }
    // The largest rotation amplitude is 0.7 degrees: a frame's step stays a small part of it.
    EXPECT_LT(largestStep, 0.1f);
    const Offsets sample = At(noise, 2.0f);
    // Dividing by the amplitude takes out the scale of each axis. Equal quotients would mean that
    // x and y read the same curve.
    EXPECT_NE(sample.rotation.x / noise.profile.rotation[0].amplitude,
              sample.rotation.y / noise.profile.rotation[1].amplitude);
}

TEST_F(CameraNoiseTest, AChannelWithoutAmplitudeStaysStill) {
    CameraNoise& noise = MakeNoise();
    // One channel loses its amplitude alone, the other is replaced as a whole. Index 1 is y and
    // index 2 is z, as the exact zeros below expect.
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
    // No kick is running, so 0.5 s at a gain of 3 moves the clock from 0 to 1.5.
    EXPECT_FLOAT_EQ(noise.noiseTime(), 1.5f);
}

TEST_F(CameraNoiseTest, AKickEasesOutToNothingOverItsSecondsOnTopOfTheSteadyGain) {
    CameraNoise& noise = MakeNoise();
    noise.amplitudeGain = 0.25f;
    noise.Kick(2.0f, 0.4f);
    struct Step {
        float advance;  // seconds of camera time before the check
        float kick;
    };
    // strength x (1 - age / seconds)^2
    const Step steps[] = {{0.0f, 2.0f}, {0.1f, 1.125f}, {0.1f, 0.5f}, {0.1f, 0.125f}, {0.1f, 0.0f}, {1.0f, 0.0f}};
    // The advances add up to ages 0, 0.1, 0.2, 0.3, 0.4 and 1.4 s. At 0.1 s the kick is 2 x (1 -
    // 0.25)^2 = 1.125. The last step guards the end: at 1.4 s the bare formula would give 2 x
    // (-2.5)^2 = 12.5, so the kick has to stop at its seconds.
    for (const Step& step : steps) {
        noise.Advance(step.advance);
        EXPECT_NEAR(noise.kickGain(), step.kick, 1e-5f) << "after " << step.advance;
        EXPECT_NEAR(noise.gain(), 0.25f + step.kick, 1e-5f);
    }
    // The offsets follow the whole gain.
    noise.Kick(1.0f, 0.4f);
    // The first kick has run out, so the new one counts in full: 0.25 + 1 = 1.25, the steady gain
    // set here. The two clocks differ by now, which does not matter because both are sampled at
    // time 3.
    CameraNoise& steady = MakeNoise("Steady");
    steady.amplitudeGain = 1.25f;
    ExpectNear(At(noise, 3.0f).rotation, At(steady, 3.0f).rotation, 1e-6f);
}

TEST_F(CameraNoiseTest, OnlyAStrongerKickStartsOverAndNonsenseIsIgnored) {
    struct Case {
        const char* name;
        float strength;
        float seconds;
        float kickAfter;  // the kick gain right after the second kick
    };
    // A first kick of 1 over 1 s, half over: 0.25 left.
    const Case cases[] = {
        {"weaker", 0.2f, 1.0f, 0.25f},       {"stronger", 0.8f, 1.0f, 0.8f},    {"negative", -3.0f, 1.0f, 0.25f},
        {"not a number", NAN, 1.0f, 0.25f},  {"no time", 2.0f, 0.0f, 0.25f},    {"endless", 2.0f, INFINITY, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraNoise& noise = MakeNoise(c.name);
        noise.Kick(1.0f, 1.0f);
        noise.Advance(0.5f);
        // The second kick is measured against what is left, 1 x (1 - 0.5)^2 = 0.25, not against
        // the first kick's starting strength. That is why 0.8 takes over although it is below 1,
        // while 0.2 changes nothing.
        noise.Kick(c.strength, c.seconds);
        EXPECT_NEAR(noise.kickGain(), c.kickAfter, 1e-6f);
    }
}

TEST_F(CameraNoiseTest, AKickRunsTheNoiseClockFasterUntilItHasSettled) {
    CameraNoise& noise = MakeNoise();
    noise.frequencyGain = 2.0f;
    noise.Kick(0.5f, 0.2f);
    noise.Advance(0.1f);
    // The boost uses the kick as it was when the step began, the full 0.5, and not the 0.125 left
    // after 0.1 s.
    EXPECT_FLOAT_EQ(noise.noiseTime(), 0.1f * 2.0f * (1.0f + CameraNoise::kKickClockBoost * 0.5f));
    // These two steps bring the kick's age to 0.3 s, past its 0.2 s, so the next advance runs at
    // the frequency gain alone: 0.5 x 2 = 1.
    noise.Advance(0.1f);
    noise.Advance(0.1f);
    const float settled = noise.noiseTime();
    noise.Advance(0.5f);
    EXPECT_FLOAT_EQ(noise.noiseTime(), settled + 1.0f);
}

TEST_F(CameraNoiseTest, TheLiveCameraIsShakenInItsOwnFrameByTheSampledOffsets) {
    VirtualCamera& vcam = MakeVirtualCamera("Shaky", 10, Vec3(2, 3, 4));
    vcam.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    CameraNoise& noise = vcam.gameObject().AddComponent<CameraNoise>();
    noise.amplitudeGain = 4.0f;
    // The update has to move the noise clock from 0 to 0.25 before it samples, or the offsets read
    // at 0.25 below would not match.
    vcam.UpdateState(0.25f);
    const Offsets o = At(noise, 0.25f);
    ExpectNear(vcam.state().position, Vec3(2, 3, 4) + Quaternion::Euler(0, 90, 0) * o.position, 1e-5f);
    // The noise turn stands on the right of the product, so it acts in the camera's own frame. The
    // position offset is turned by the same 90 degrees before it is added.
    ExpectSameRotation(vcam.state().rotation, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(o.rotation),
                       1e-3f);

    noise.SetEnabled(false);
    vcam.UpdateState(0.25f);
    // Returning exactly to the transform's position shows that earlier shakes were not written
    // into it.
    ExpectNear(vcam.state().position, Vec3(2, 3, 4));
}

}  // namespace
}  // namespace engine::testing
