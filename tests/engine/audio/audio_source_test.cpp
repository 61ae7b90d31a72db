/*
 * Drives AudioSource through its public calls and checks what reaches the output, down to single
 * frames and sample values. Most tests build a source on the offline fixture, give it a clip,
 * start it and then render. Rendering is what moves the voices there, so the order of Play, Render
 * and later setter calls fixes the time at which each change lands. The last tests use an
 * application left in virtual mode, where running frames takes the place of rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio_test_support.h"
#include "engine/audio/voice_table.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

using testing::AudioTest;
using testing::ConstantClip;
using testing::kRate;
using testing::Left;

class AudioSourceTest : public AudioTest {
protected:
    // Frames rendered until the output falls silent (or `limit` seconds pass).
    size_t FramesUntilSilent(double limit = 3.0) {
        const size_t block = 480;
        size_t frames = 0;
        while (frames < static_cast<size_t>(limit * kRate)) {
            std::vector<float> out = Left(RenderFrames(block));
            for (size_t i = 0; i < out.size(); ++i) {
                // The first sample of exactly zero counts as the end, so this suits clips whose
                // value stays off zero, such as a nonzero ConstantClip. The count starts at this
                // call, not at Play.
                if (out[i] == 0.0f) return frames + i;
            }
            frames += block;
        }
        // Output that never falls silent gives the limit rounded up to a whole block, not a
        // separate failure value.
        return frames;
    }
};

TEST_F(AudioSourceTest, ClipPlaysToItsEndAndStops) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.5f, 0.25));
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying()) << "playing from the call on, before any mixing";
    // The helper renders the whole block in which the silence begins, so the voice has already
    // ended when the state is read below.
    EXPECT_EQ(FramesUntilSilent(), static_cast<size_t>(0.25 * kRate));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingClipWrapsUntilStopped) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.5f, 0.1));
    source.SetLoop(true);
    source.Play();
    Render(0.25);
    EXPECT_TRUE(source.isPlaying());
    // 0.25 s into a 0.1 s clip is two full passes and 0.05 s of the third.
    EXPECT_NEAR(source.time(), 0.05f, 1e-4f);
    source.SetLoop(false);
    // From 0.05 s, another 0.06 s passes the end at 0.1 s, which no longer wraps.
    Render(0.06);
    EXPECT_FALSE(source.isPlaying()) << "a loop switched off ends at the clip's end";
}

// Pitch resamples: the clip is read faster, so it ends sooner and its frequencies rise.
struct PitchCase {
    float pitch;
    // Expected length of the test's 0.5 s clip, 0.5 / pitch: at pitch 1.5 that is 1/3 s.
    double seconds;
};

class PitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, LengthFollowsPitch) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.5f, 0.5));
    source.SetPitch(GetParam().pitch);
    source.Play();
    EXPECT_NEAR(static_cast<double>(FramesUntilSilent()), GetParam().seconds * kRate, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{1.0f, 0.5}, PitchCase{2.0f, 0.25}, PitchCase{0.5f, 1.0},
                                           PitchCase{1.5f, 1.0 / 3.0}));

TEST_F(AudioSourceTest, PitchTwoPlaysAnOctaveUp) {
    AudioSource& source = MakeSource();
    source.SetClip(testing::SineClip(440.0f, 1.0));
    source.SetPitch(2.0f);
    source.Play();
    // At pitch 2 the 1 s clip lasts 0.5 s, so 0.4 s stays inside it. That window holds 352 whole
    // cycles of 880 Hz and 176 of 440 Hz, which keeps either tone from leaking into the other's
    // measurement.
    std::vector<float> out = Left(Render(0.4));
    EXPECT_NEAR(testing::ToneAmplitude(out, 880.0), 0.5, 0.02);
    EXPECT_LT(testing::ToneAmplitude(out, 440.0), 0.01);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.125f, 1.0));
    source.Play();
    AudioClipRef shot = ConstantClip(0.25f, 0.2);
    source.PlayOneShot(shot);
    source.PlayOneShot(shot, 0.5f);
    std::vector<float> out = Left(Render(0.1));
    // The clip, the full shot and the shot at half volume (0.25 * 0.5) add up to 0.5.
    EXPECT_FLOAT_EQ(out.back(), 0.125f + 0.25f + 0.125f);
    EXPECT_EQ(audio.playingVoiceCount(), 3u);
    // Now 0.25 s in: past the 0.2 s shots, well within the 1 s clip.
    Render(0.15);
    EXPECT_EQ(audio.playingVoiceCount(), 1u) << "one-shots end by themselves";
}

TEST_F(AudioSourceTest, OneShotsFollowTheSourcesPitchAndVolumeWhileSounding) {
    AudioSource& source = MakeSource();
    source.PlayOneShot(ConstantClip(0.5f, 0.4));
    Render(0.1);
    source.SetVolume(0.5f);
    source.SetPitch(2.0f);
    std::vector<float> out = Left(Render(0.05));
    EXPECT_FLOAT_EQ(out.back(), 0.25f);
    // 0.3 s of the clip are left; at pitch 2 they take 0.15 s, of which 0.05 s have passed.
    EXPECT_NEAR(static_cast<double>(FramesUntilSilent()), 0.1 * kRate, 2.0);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndLeavesOneShotsSounding) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.5f, 1.0));
    source.Play();
    source.PlayOneShot(ConstantClip(0.25f, 1.0));
    Render(0.05);
    source.Stop();
    // isPlayingClip covers the clip alone, while isPlaying stays true as long as a one-shot
    // sounds.
    EXPECT_FALSE(source.isPlayingClip());
    EXPECT_TRUE(source.isPlaying());
    std::vector<float> out = Left(Render(0.05));
    EXPECT_FLOAT_EQ(out.back(), 0.25f);
}

TEST_F(AudioSourceTest, StopFadesOutWithinAFewMilliseconds) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(1.0f, 1.0));
    source.Play();
    Render(0.05);
    source.Stop();
    std::vector<float> out = Left(Render(0.01));
    float largest = 0.0f;
    // A cut from 1.0 to 0 would be a single step of 1.0. Keeping each step below 0.05 takes a fade
    // of more than 20 frames.
    for (size_t i = 1; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(largest, 0.05f) << "a cut would click";
    EXPECT_EQ(out.back(), 0.0f);
}

// A stand-in for sound nobody hears must keep time exactly as the real clip would: its end, its loop,
// its stop, at any pitch, while mixing nothing into what others play.
TEST_F(AudioSourceTest, ASilentClipKeepsTheTimeOfASoundingOne) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
    };
    const Case cases[] = {{"plain", 1.0f, false}, {"pitched", 1.5f, false}, {"looping", 0.75f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& heard = MakeSource("heard");
        AudioSource& silent = MakeSource("silent");
        // An ordinary clip full of zeros, so both sources are inaudible and only their timing can
        // differ.
        heard.SetClip(ConstantClip(0.0f, 0.3, 2));
        silent.SetClip(AudioClip::CreateSilent("quiet", kRate, 2, heard.clip()->frames()));
        for (AudioSource* source : {&heard, &silent}) {
            source->SetPitch(c.pitch);
            source->SetLoop(c.loop);
            source->Play();
        }
        // 30 blocks make 0.6 s, beyond each clip's end or first wrap: 0.3 s plain, 0.2 s at pitch
        // 1.5, and 0.4 s per pass at pitch 0.75.
        for (int block = 0; block < 30; ++block) {
            const std::vector<float> out = Render(0.02);
            ASSERT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
            ASSERT_EQ(silent.isPlaying(), heard.isPlaying()) << "block " << block;
            ASSERT_EQ(silent.time(), heard.time()) << "block " << block;
        }
        EXPECT_EQ(silent.isPlaying(), c.loop);
        silent.Stop();
        Render(0.01);
        EXPECT_FALSE(silent.isPlaying()) << "a stop ends it after its fade";
        // The sources outlive the loop body, so the looping one must be stopped here or it would
        // play on.
        heard.Stop();
        Render(0.01);
    }
}

TEST_F(AudioSourceTest, PlayRestartsTheClip) {
    AudioSource& source = MakeSource();
    source.SetClip(ConstantClip(0.5f, 1.0));
    source.Play();
    Render(0.3);
    source.Play();
    Render(0.1);
    // The time counts from the second Play: 0.1 s, not 0.4 s.
    EXPECT_NEAR(source.time(), 0.1f, 1e-3f);
    EXPECT_EQ(audio.playingVoiceCount(), 1u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingSilencesEveryVoice) {
    AudioSource& a = MakeSource("a");
    AudioSource& b = MakeSource("b");
    for (AudioSource* s : {&a, &b}) {
        s->SetClip(ConstantClip(0.5f, 1.0));
        s->Play();
        s->PlayOneShot(ConstantClip(0.5f, 1.0));
    }
    a.SetEnabled(false);
    // This destroys the component too, so b must not be used from here on.
    Object::DestroyImmediate(&b.gameObject());
    EXPECT_FALSE(a.isPlaying());
    // Read before another block is rendered: the count has to drop with the calls themselves.
    EXPECT_EQ(audio.playingVoiceCount(), 0u);
    std::vector<float> out = Left(Render(0.01));
    EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    GameObject& object = GameObject::Create("jukebox");
    // Inactive before the component is added, so the flag and the clip can be set before the
    // source is first enabled.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    EXPECT_FALSE(source.playOnAwake()) << "off at construction";
    source.SetPlayOnAwake(true);
    source.SetClip(ConstantClip(0.5f, 1.0));
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, MisuseIsRefusedOrIgnored) {
    AudioSource& source = MakeSource();
    for (float pitch : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_THROW(source.SetPitch(pitch), ArgumentError) << pitch;
    // A refused pitch leaves the earlier value in place.
    EXPECT_EQ(source.pitch(), 1.0f);
    EXPECT_THROW(source.PlayOneShot(nullptr), NullReferenceError);
    // Volume is clamped to 0..1, whereas a bad pitch throws.
    source.SetVolume(3.0f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.volume(), 0.0f);

    source.Play();  // no clip: nothing
    EXPECT_FALSE(source.isPlaying());

    LogCapture log;
    source.SetClip(ConstantClip(0.5f, 1.0));
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(ConstantClip(0.5f, 1.0));
    EXPECT_FALSE(source.isPlaying());
    // One message for Play and one for PlayOneShot.
    EXPECT_EQ(log.Count("not active and enabled"), 2u);
}

TEST_F(AudioSourceTest, ExhaustedVoicePoolDropsSoundsWithOneWarning) {
    AudioSource& source = MakeSource();
    AudioClipRef clip = ConstantClip(0.01f, 1.0);
    LogCapture log;
    // The last five requests find no free voice; together they log a single warning.
    for (uint32_t i = 0; i < VoiceTable::kCapacity + 5; ++i) source.PlayOneShot(clip);
    EXPECT_EQ(audio.playingVoiceCount(), VoiceTable::kCapacity);
    EXPECT_EQ(log.Count("voices are busy"), 1u);
    // Outlasts the 1 s clips. No application frame runs before the next PlayOneShot, so rendering
    // alone must be enough to make voices available again.
    Render(1.1);
    source.PlayOneShot(clip);
    EXPECT_EQ(audio.playingVoiceCount(), 1u) << "finished voices are reused";
}

TEST_F(AudioSourceTest, StereoClipsKeepTheirChannels) {
    std::vector<float> samples;
    for (int i = 0; i < kRate / 10; ++i) {
        samples.push_back(0.25f);
        samples.push_back(-0.5f);
    }
    AudioSource& source = MakeSource();
    source.SetClip(AudioClip::Create("stereo", kRate, 2, std::move(samples)));
    source.Play();
    std::vector<float> out = Render(0.05);
    // The output is interleaved, so its last two values are the left and right of the final frame.
    EXPECT_EQ(out[out.size() - 2], 0.25f);
    EXPECT_EQ(out[out.size() - 1], -0.5f);
}

// Headless: nothing is mixed, yet time moves the voices frame by frame.
class VirtualModeTest : public ::testing::Test {
protected:
    // No output mode is set here, so the tests run in the application's default, which the first
    // one checks to be Virtual.
    VirtualModeTest() {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }
    Application app;
};

TEST_F(VirtualModeTest, ClipEndsAsTheFramesAdvance) {
    AudioSystem& audio = AudioSystem::Current();
    EXPECT_EQ(audio.outputMode(), AudioOutputMode::Virtual);
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(ConstantClip(0.5f, 0.5));  // 30 frames of 1/60 s
    source.Play();
    // 29 frames reach 29/60 s, just short of the end; the thirtieth reaches 0.5 s.
    app.RunFrames(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0f / 60.0f, 1e-4f);
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(VirtualModeTest, PitchAndLoopApplyInVirtualTime) {
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(ConstantClip(0.5f, 0.5));
    source.SetPitch(2.0f);
    source.Play();
    // At pitch 2 the clip takes 0.25 s, which is 15 frames.
    app.RunFrames(15);
    EXPECT_FALSE(source.isPlaying());

    source.SetLoop(true);
    source.Play();
    // 10 s, or 40 passes of the clip at pitch 2.
    app.RunFrames(600);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(VirtualModeTest, TimeScaleDoesNotSlowTheMusic) {
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(ConstantClip(0.5f, 0.5));
    source.Play();
    // With scaled time standing still, the clip can only end if voices advance by unscaled time.
    Time::SetTimeScale(0.0f);
    app.RunFrames(30);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
