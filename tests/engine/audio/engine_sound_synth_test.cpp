/*
 * Checks a synthesised engine sound mostly by listening to it: tests set public fields on the
 * synth, then measure pitch, energy or tone strength in the rendered audio. Hear is the shared
 * path: it writes the revs, runs one frame to publish the fields, renders a stretch that is thrown
 * away, and returns the left channel of the next one. Fields set by a test stay set for its later
 * Hear calls, so the order of changes within a test matters.
 */
#include "engine/audio/engine_sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace engine {
namespace {

using testing::AudioTest;
using testing::EnergyAbove;
using testing::Left;
using testing::MeanSquare;
using testing::ToneAmplitude;

class EngineSoundSynthTest : public AudioTest {
protected:
    // The 6800 limit is what the expected 6800 / 30 Hz below rests on, and the pressed pedal is
    // the baseline that the throttle test departs from.
    EngineSoundSynthTest() : synth(GameObject::Create("car").AddComponent<EngineSoundSynth>()) {
        synth.maxRPMLimit = 6800.0f;
        synth.gasPedalPressing = true;
    }

    // Publishes the fields through a frame, lets the sound glide there, then records `seconds`.
    std::vector<float> Hear(float rpm, double seconds = 0.5) {
        synth.engineCurrentRPM = rpm;
        app.RunFrame();
        Render(0.3);
        return Left(Render(seconds));
    }

    // The strongest frequency between 15 and 400 Hz, to 1 Hz.
    static double Peak(const std::vector<float>& samples) {
        // The amplitude starts below zero so that a first reading of zero still counts; on equal
        // amplitudes the lower frequency wins.
        double best = 0.0, bestAmplitude = -1.0;
        for (double f = 15.0; f <= 400.0; f += 1.0) {
            const double a = ToneAmplitude(samples, f);
            if (a > bestAmplitude) {
                bestAmplitude = a;
                best = f;
            }
        }
        return best;
    }

    EngineSoundSynth& synth;
};

TEST_F(EngineSoundSynthTest, FundamentalIsTheFiringFrequencyWithinIdleAndLimit) {
    struct Case {
        float rpm;
        bool shifting;
        float hertz;
    };
    // Two firings per turn make the frequency rpm / 60 * 2 = rpm / 30. Idle is 800 rpm, and a
    // shift lowers 5000 rpm to 4700, about 156.7 Hz.
    const Case cases[] = {
        {3000.0f, false, 100.0f},  // 4 cylinders: two firings per turn
        {6000.0f, false, 200.0f},
        {9000.0f, false, 6800.0f / 30.0f},  // held at the limit
        {200.0f, false, 800.0f / 30.0f},    // held at idle
        {5000.0f, true, 5000.0f * 0.94f / 30.0f},
    };
    for (const Case& c : cases) {
        // No frame runs in this loop, so FundamentalFrequency has to work from the fields as they
        // stand.
        synth.engineCurrentRPM = c.rpm;
        synth.isShifting = c.shifting;
        EXPECT_NEAR(synth.FundamentalFrequency(), c.hertz, 1e-3f) << c.rpm;
        EXPECT_EQ(synth.engineCurrentRPM, c.rpm) << "the input is never rewritten";
    }
}

TEST_F(EngineSoundSynthTest, HeardPitchRisesWithTheRevs) {
    double previous = 0.0;
    for (float rpm : {1500.0f, 3000.0f, 4500.0f, 6000.0f}) {
        const std::vector<float> sound = Hear(rpm);
        const double peak = Peak(sound);
        // At 1500 rpm, or 50 Hz, 3% is 1.5 Hz, just wider than the 1 Hz steps in which Peak
        // searches.
        EXPECT_NEAR(peak, synth.FundamentalFrequency(), synth.FundamentalFrequency() * 0.03) << rpm;
        EXPECT_GT(peak, previous) << rpm;
        previous = peak;
    }
}

TEST_F(EngineSoundSynthTest, HighRevsSoundBrighter) {
    const std::vector<float> low = Hear(1500.0f);
    const std::vector<float> high = Hear(6000.0f);
    auto brightness = [](const std::vector<float>& s) {
        // A ratio, so that a sound that is merely louder at high revs does not pass for a brighter
        // one.
        return EnergyAbove(s, 1000.0) / EnergyAbove(s, 20.0);
    };
    EXPECT_GT(brightness(high), 1.5 * brightness(low));
}

TEST_F(EngineSoundSynthTest, SofterOffTheThrottleAndDuringAShift) {
    const double onThrottle = MeanSquare(Hear(4000.0f));
    synth.gasPedalPressing = false;
    const double offThrottle = MeanSquare(Hear(4000.0f));
    // Pressing the pedal again leaves the shift as the only change from the first measurement.
    synth.gasPedalPressing = true;
    synth.isShifting = true;
    const double shifting = MeanSquare(Hear(4000.0f, 0.15));
    EXPECT_LT(offThrottle, 0.6 * onThrottle);
    EXPECT_LT(shifting, 0.5 * onThrottle);
}

TEST_F(EngineSoundSynthTest, PlaysThroughItsGroupWhileEnabled) {
    synth.outputAudioMixerGroup = mixer().FindGroup("SFX");
    EXPECT_TRUE(synth.isPlaying());
    EXPECT_GT(MeanSquare(Hear(3000.0f)), 1e-4);
    mixer().SetFloat("SoundVolume", -80.0f);
    // The frame and the discarded 0.3 s inside Hear give the fader time to glide down, so exact
    // zero can be demanded.
    EXPECT_EQ(MeanSquare(Hear(3000.0f)), 0.0);
    mixer().SetFloat("SoundVolume", 0.0f);

    synth.SetEnabled(false);
    EXPECT_FALSE(synth.isPlaying());
    // The first 10 ms after disabling are discarded; exact silence is asked only of what follows.
    Render(0.01);
    EXPECT_EQ(MeanSquare(Left(Render(0.05))), 0.0);
    synth.SetEnabled(true);
    EXPECT_TRUE(synth.isPlaying());
    EXPECT_GT(MeanSquare(Hear(3000.0f)), 1e-4);
}

TEST_F(EngineSoundSynthTest, ReversingAddsAGearWhine) {
    synth.carMaxSpeed = 100.0f;
    synth.carCurrentSpeed = 50.0f;
    // Half the top speed puts the whine at 220 + 700 = 920 Hz. At 2000 rpm the engine's
    // fundamental is 66.7 Hz, so this falls between its 13th and 14th multiples, and the forward
    // run measures what the engine alone has there.
    const double whine = 220.0 + 1400.0 * 0.5;
    const double forward = ToneAmplitude(Hear(2000.0f), whine);
    synth.isReversing = true;
    const double reverse = ToneAmplitude(Hear(2000.0f), whine);
    EXPECT_GT(reverse, 3.0 * forward);
}

}  // namespace
}  // namespace engine
