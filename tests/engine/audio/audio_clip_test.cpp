/*
 * Checks audio clips from creation to use in data assets. A clip takes float samples and keeps
 * them as 16-bit steps, or keeps only a length when it is silent. The library maps names to shared
 * clips for the whole process, and the field reader turns a name in a JSON asset into the clip
 * registered under it, so registration has to come before reading.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_read_context.h"
#include "engine/audio/audio_clip_field_type.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/errors.h"

namespace engine {
namespace {

TEST(AudioClipTest, DescribesItsSamples) {
    // 24000 frames at 48000 per second last half a second.
    AudioClipRef mono = AudioClip::Create("beep", 48000, 1, std::vector<float>(24000, 0.5f));
    EXPECT_EQ(mono->name(), "beep");
    EXPECT_EQ(mono->frames(), 24000u);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), 48000);
    EXPECT_FLOAT_EQ(mono->length(), 0.5f);

    // Samples are interleaved, so four of them make two stereo frames, and frame 1, channel 1 is
    // the last one, 0.4.
    AudioClipRef stereo = AudioClip::Create("wide", 48000, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(stereo->frames(), 2u);
    // Rounding to the nearest step moves a value by at most half a step.
    EXPECT_NEAR(stereo->Sample(1, 1), 0.4f, 0.5f / AudioClip::kPcmScale);
    EXPECT_EQ(stereo->Sample(2, 0), 0.0f) << "outside the clip reads silence";
    EXPECT_EQ(stereo->sampleBytes(), 4 * sizeof(int16_t));
}

// Generators hand over floats; the clip keeps the nearest 16-bit step and never wraps round.
TEST(AudioClipTest, KeepsFloatsAsRounded16BitSteps) {
    struct Case {
        float given;
        int16_t kept;
    };
    const float step = 1.0f / AudioClip::kPcmScale;
    // 0.5 is kept as 16384, so the full scale is 32768. 1.0 would land on 32768, one more than
    // int16 can hold, and is clamped to 32767, while -1.0 fits exactly. The cases at 0.4 and 0.6
    // of a step tell rounding from cutting off, on both sides of zero.
    const Case cases[] = {
        {0.0f, 0},       {1.0f, 32767},     {-1.0f, -32768},   {1.7f, 32767},
        {-3.0f, -32768}, {0.4f * step, 0},  {0.6f * step, 1},  {-0.6f * step, -1},
        {0.5f, 16384},   {-0.25f, -8192},
    };
    std::vector<float> given;
    for (const Case& c : cases) given.push_back(c.given);
    AudioClipRef clip = AudioClip::Create("steps", 48000, 1, given);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].given);
        // With one channel, the sample index equals the frame index, so i serves for both calls.
        EXPECT_EQ(clip->pcm()[i], cases[i].kept);
        EXPECT_FLOAT_EQ(clip->Sample(i, 0), static_cast<float>(cases[i].kept) / AudioClip::kPcmScale);
    }
    // Index 8 is the 0.5 row of the table, so a row added before it means changing this number.
    EXPECT_EQ(clip->ToFloat()[8], 0.5f) << "halves are kept exactly";
}

TEST(AudioClipTest, ASilentClipHasALengthAndNoSamples) {
    // The last argument counts frames, not samples: 96000 at 48000 per second is two seconds
    // whatever the number of channels.
    AudioClipRef silent = AudioClip::CreateSilent("quiet", 48000, 2, 96000);
    EXPECT_EQ(silent->frames(), 96000u);
    EXPECT_FLOAT_EQ(silent->length(), 2.0f);
    EXPECT_TRUE(silent->silent());
    EXPECT_EQ(silent->sampleBytes(), 0u);
    EXPECT_EQ(silent->Sample(10, 1), 0.0f);
    // The result is empty although frames() is 96000, so code that walks the samples can't take
    // its bound from frames() alone.
    EXPECT_TRUE(silent->ToFloat().empty());
    EXPECT_THROW(AudioClip::CreateSilent("odd", 48000, 3, 10), ArgumentError);
    EXPECT_FALSE(AudioClip::Create("loud", 48000, 1, {0.5f})->silent());
}

TEST(AudioClipTest, RefusesMalformedPcm) {
    struct Case {
        int rate;
        int channels;
        std::vector<float> samples;
        const char* message;
    };
    // Each row breaks one rule and names a fragment of the message it should cause. Three samples
    // over two channels, for instance, leave half a frame.
    const Case cases[] = {
        {0, 1, {0.0f}, "sample rate"},
        {48000, 3, {0.0f, 0.0f, 0.0f}, "channels"},
        {48000, 2, {0.0f, 0.0f, 0.0f}, "whole number"},
        {48000, 1, {0.0f, NAN}, "not finite"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::Create("bad", c.rate, c.channels, c.samples);
            // Reached only if Create accepts the input. It doesn't end the test, so the remaining
            // rows still run.
            ADD_FAILURE() << c.message;
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

class AudioClipLibraryTest : public ::testing::Test {
protected:
    // The library is static, so entries left behind would be visible to the next test.
    ~AudioClipLibraryTest() override { AudioClipLibrary::Clear(); }
    AudioClipRef clip = AudioClip::Create("Collect", 48000, 1, {0.0f, 1.0f});
};

TEST_F(AudioClipLibraryTest, FindsRegisteredClipsByName) {
    AudioClipLibrary::Register("Collect", clip);
    EXPECT_TRUE(AudioClipLibrary::Has("Collect"));
    EXPECT_EQ(AudioClipLibrary::Get("Collect"), clip);
    // Lookup is by exact case.
    EXPECT_FALSE(AudioClipLibrary::Has("collect"));
    EXPECT_THROW(AudioClipLibrary::Get("Put"), KeyError);
    EXPECT_THROW(AudioClipLibrary::Register("", clip), ArgumentError);
    EXPECT_THROW(AudioClipLibrary::Register("Put", nullptr), NullReferenceError);
}

TEST_F(AudioClipLibraryTest, AClipOutlivesItsEntry) {
    AudioClipLibrary::Register("Collect", clip);
    AudioClipRef kept = AudioClipLibrary::Get("Collect");
    AudioClipLibrary::Remove("Collect");
    // With the entry removed and the fixture's own reference dropped, 'kept' is the only one these
    // lines leave holding the clip.
    clip.reset();
    EXPECT_FALSE(AudioClipLibrary::Has("Collect"));
    EXPECT_EQ(kept->frames(), 2u);
}

TEST_F(AudioClipLibraryTest, DataAssetsNameClips) {
    AudioClipLibrary::Register("Collect", clip);
    AssetReadContext context("assets/managers/audio.json", nullptr);
    AudioClipRef read;
    AssetFieldType<AudioClipRef>::Read(nlohmann::json("Collect"), read, context);
    EXPECT_EQ(read, clip);
    // read still holds the clip from the call above, so this shows that null clears the field and
    // doesn't leave it as it was.
    AssetFieldType<AudioClipRef>::Read(nlohmann::json(nullptr), read, context);
    EXPECT_EQ(read, nullptr);

    // The key stays on the context's path as long as this object lives, which is where $.clip in
    // the message comes from. It has to be held in a variable, as a temporary would be gone before
    // the read.
    auto scope = context.Key("clip");
    try {
        AssetFieldType<AudioClipRef>::Read(nlohmann::json("Missing"), read, context);
        ADD_FAILURE() << "an unknown clip name is a content error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "assets/managers/audio.json: $.clip: no audio clip is named 'Missing'");
    }
    EXPECT_THROW(AssetFieldType<AudioClipRef>::Read(nlohmann::json(3), read, context), ArgumentError);
}

}  // namespace
}  // namespace engine
