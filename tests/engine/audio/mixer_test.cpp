/*
 * Follows the audio mixer from its named parameters to the rendered samples: tests write decibel
 * faders and a low-pass cutoff, play known clips through a group and compare the output with exact
 * or bounded values. Constant clips make a fader's gain readable straight from a sample, while
 * noise and a sine expose the filter. A source is routed, given a clip and played before the
 * render that should contain it. Parameter changes glide, so a test either skips the start of the
 * output or measures the glide itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace engine {
namespace {

using testing::AudioTest;
using testing::ConstantClip;
using testing::EnergyAbove;
using testing::Left;
using testing::MeanSquare;
using testing::NoiseClip;

class MixerTest : public AudioTest {};

TEST_F(MixerTest, GroupsFormTheTreeAndUnknownNamesAreRefused) {
    AudioMixerGroup* master = mixer().FindGroup("Master");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->parent(), nullptr);
    EXPECT_EQ(&master->audioMixer(), &mixer());
    for (const char* child : {"SFX", "Music"}) {
        AudioMixerGroup* group = mixer().FindGroup(child);
        ASSERT_NE(group, nullptr) << child;
        EXPECT_EQ(group->name(), child);
        EXPECT_EQ(group->parent(), master);
    }
    EXPECT_EQ(mixer().FindGroup("Voice"), nullptr);
    EXPECT_EQ(&AudioSystem::Mixer(), &mixer());

    // Names must match in full and in case: one of these is cut short, the other is in lower case.
    // A refused GetFloat leaves the caller's variable alone, which the 123 shows.
    float value = 123.0f;
    EXPECT_FALSE(mixer().SetFloat("SoundVol", 0.0f));
    EXPECT_FALSE(mixer().GetFloat("musicvolume", value));
    EXPECT_EQ(value, 123.0f);
}

TEST_F(MixerTest, ParametersReadBackWhatWasWrittenWithinTheirRanges) {
    struct Case {
        const char* name;
        float written;
        float read;
    };
    // Values out of range are clamped, not refused: SetFloat still returns true, and -200 dB reads
    // back as -80, a cutoff of 0 as 10 Hz.
    const Case cases[] = {
        {"SoundVolume", -80.0f, -80.0f},
        {"SoundVolume", 0.0f, 0.0f},
        {"SoundVolume", -200.0f, -80.0f},
        {"MusicVolume", -12.5f, -12.5f},
        {"MusicLowpass", 100.0f, 100.0f},
        {"MusicLowpass", 5000.0f, 5000.0f},
        {"MusicLowpass", 1e6f, AudioMixer::kLowpassOpen},
        {"MusicLowpass", 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer().SetFloat(c.name, c.written));
        float read = 0.0f;
        ASSERT_TRUE(mixer().GetFloat(c.name, read));
        EXPECT_EQ(read, c.read) << c.name << " = " << c.written;
    }
}

TEST_F(MixerTest, DefaultsAreUnityAndWideOpen) {
    float value = -1.0f;
    ASSERT_TRUE(mixer().GetFloat("SoundVolume", value));
    EXPECT_EQ(value, 0.0f);
    ASSERT_TRUE(mixer().GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);
    ASSERT_TRUE(mixer().GetFloat("MusicLowpass", value));
    // Written as a number rather than as kLowpassOpen, so that a change to the constant itself
    // shows up here.
    EXPECT_EQ(value, 22000.0f);
}

// A clip at volume 1 through a group at 0 dB comes out sample for sample; at -80 dB nothing at all.
struct VolumeCase {
    const char* group;
    const char* parameter;
    float decibels;
    // The linear factor for the decibels, 10^(dB / 20): -6 dB gives 0.501187 and -20 dB gives 0.1.
    // The bottom of the range is the exception: the formula would give 0.0001 at -80 dB, but the
    // fader counts as fully closed there.
    double gain;
};

// WithParamInterface adds only GetParam; TestWithParam would bring in a second Test base beside
// the one MixerTest already has.
class VolumeTest : public MixerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, GroupFaderScalesItsSources) {
    const VolumeCase& c = GetParam();
    ASSERT_TRUE(mixer().SetFloat(c.parameter, c.decibels));
    AudioSource& source = MakeSource();
    source.SetOutputAudioMixerGroup(&Group(c.group));
    source.SetClip(ConstantClip(0.5f, 1.0));
    source.Play();
    // Both channels stay interleaved here, so one block of kBlockFrames frames is 2 * kBlockFrames
    // samples, which is where the loop starts.
    std::vector<float> out = Render(0.5);
    // After the first block the fader has settled.
    for (size_t i = 2 * AudioMixer::kBlockFrames; i < out.size(); ++i) {
        ASSERT_NEAR(out[i], 0.5 * c.gain, 1e-6) << "sample " << i;
        // The tolerance above is for gains in between, such as 0.5 * 0.501187; at the two ends of
        // the range the output must match to the bit.
        if (c.gain == 1.0) {
            ASSERT_EQ(out[i], 0.5f) << "unity must be exact, sample " << i;
        }
        if (c.gain == 0.0) {
            ASSERT_EQ(out[i], 0.0f) << "silence must be exact, sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faders, VolumeTest,
                         ::testing::Values(VolumeCase{"SFX", "SoundVolume", 0.0f, 1.0},
                                           VolumeCase{"SFX", "SoundVolume", -80.0f, 0.0},
                                           VolumeCase{"SFX", "SoundVolume", -6.0f, 0.501187},
                                           VolumeCase{"Music", "MusicVolume", 0.0f, 1.0},
                                           VolumeCase{"Music", "MusicVolume", -80.0f, 0.0},
                                           VolumeCase{"Music", "MusicVolume", -20.0f, 0.1}));

TEST_F(MixerTest, EachFaderActsOnItsOwnGroupOnly) {
    mixer().SetFloat("MusicVolume", -80.0f);
    AudioSource& sfx = MakeSource("sfx");
    sfx.SetOutputAudioMixerGroup(&Group("SFX"));
    sfx.SetClip(ConstantClip(0.25f, 1.0));
    AudioSource& music = MakeSource("music");
    music.SetOutputAudioMixerGroup(&Group("Music"));
    music.SetClip(ConstantClip(0.5f, 1.0));
    sfx.Play();
    music.Play();
    std::vector<float> out = Render(0.1);
    // The last sample holds the sum of both sources. Exactly 0.25 means that the closed music
    // fader lets nothing of its 0.5 through and leaves the effects untouched; with both open it
    // would be 0.75.
    EXPECT_EQ(out.back(), 0.25f);
}

TEST_F(MixerTest, FaderChangeGlidesInsteadOfJumping) {
    AudioSource& source = MakeSource();
    source.SetOutputAudioMixerGroup(&Group("SFX"));
    source.SetClip(ConstantClip(1.0f, 1.0));
    source.Play();
    // Lets the source settle at its full level of 1, so that the fall measured next spans the
    // whole range down to 0.
    Render(0.05);
    mixer().SetFloat("SoundVolume", -80.0f);
    std::vector<float> out = Left(Render(0.05));
    // No step between two samples is more than a small part of the whole swing.
    float largest = 0.0f;
    for (size_t i = 1; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i] - out[i - 1]));
    // With steps below 0.02, a swing of 1 has to spread over more than 50 samples. The exact zero
    // at the end also requires the glide to finish within the 0.05 s rendered.
    EXPECT_LT(largest, 0.02f);
    EXPECT_EQ(out.back(), 0.0f);
}

// White noise through the music group: with the cutoff at 100 Hz almost nothing is left above 1 kHz,
// at 5000 Hz most of it is.
TEST_F(MixerTest, LowpassRemovesHighFrequenciesFromMusicOnly) {
    // Each call makes its own source, then stops it and renders a little more to keep its sound
    // out of the next measurement. The cutoff is written whatever the group, because for SFX the
    // point is that it has no effect.
    auto energyAbove1k = [this](const char* group, float cutoff) {
        mixer().SetFloat("MusicLowpass", cutoff);
        AudioSource& source = MakeSource();
        source.SetOutputAudioMixerGroup(&Group(group));
        source.SetClip(NoiseClip(1.0));
        source.Play();
        Render(0.2);  // the cutoff glides to its value
        std::vector<float> out = Left(Render(0.5));
        source.Stop();
        Render(0.05);
        return EnergyAbove(out, 1000.0);
    };
    const double muffled = energyAbove1k("Music", 100.0f);
    const double open = energyAbove1k("Music", 5000.0f);
    const double sfxMuffled = energyAbove1k("SFX", 100.0f);
    // These are energies, so a factor of 1000 is 10 * log10(1000) = 30 dB.
    EXPECT_LT(muffled, open / 1000.0) << "at least 30 dB less above 1 kHz";
    // Even at 5000 Hz the filter takes away some of the noise above 1 kHz, so the unfiltered
    // effects group must exceed the open music measurement although the cutoff stands at 100 Hz.
    EXPECT_GT(sfxMuffled, open) << "the low-pass belongs to the music group";
}

TEST_F(MixerTest, LowpassKeepsLowFrequenciesAndCutoffSweepsSmoothly) {
    mixer().SetFloat("MusicLowpass", 100.0f);
    AudioSource& source = MakeSource();
    source.SetOutputAudioMixerGroup(&Group("Music"));
    source.SetClip(testing::SineClip(40.0f, 2.0, 0.5f));
    source.SetLoop(true);
    source.Play();
    Render(0.2);
    std::vector<float> low = Left(Render(0.5));
    EXPECT_NEAR(testing::ToneAmplitude(low, 40.0), 0.5, 0.05) << "40 Hz passes a 100 Hz low-pass";

    // Opening the filter over a decade in one write: the output keeps following the sine without a jump.
    mixer().SetFloat("MusicLowpass", 5000.0f);
    // Nothing is discarded after the write this time, because the glide of the cutoff is itself
    // what is measured.
    std::vector<float> sweep = Left(Render(0.2));
    float largest = 0.0f;
    for (size_t i = 1; i < sweep.size(); ++i) largest = std::max(largest, std::abs(sweep[i] - sweep[i - 1]));
    // A 40 Hz sine of amplitude 0.5 moves at most 0.0027 per sample.
    EXPECT_LT(largest, 0.004f);
}

TEST_F(MixerTest, ResetParametersRestoresTheDefaults) {
    // Both parameters are first moved off their defaults, so that the reset has something to undo.
    mixer().SetFloat("SoundVolume", -80.0f);
    mixer().SetFloat("MusicLowpass", 100.0f);
    mixer().ResetParameters();
    // Starts at a value other than the expected 0 dB, so that a read that wrote nothing could not
    // pass.
    float value = 1.0f;
    mixer().GetFloat("SoundVolume", value);
    EXPECT_EQ(value, 0.0f);
    mixer().GetFloat("MusicLowpass", value);
    EXPECT_EQ(value, AudioMixer::kLowpassOpen);
}

}  // namespace
}  // namespace engine
