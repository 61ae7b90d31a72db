/*
 * Checks generated sound from single effects up to whole music tracks. Effects and tracks are
 * measured for length, level, spectrum and ending. After that, sound rendered in one piece serves
 * as the reference for the piecewise paths: sequencer blocks, note voices, a forward-only stream
 * and the track renderer. The first three must match it exactly in floating point, while the track
 * renderer may be one 16-bit step off. The music tests share tracks that are generated once for
 * the suite and indexed by preset number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "audio_test_support.h"
#include "engine/audio/synth/instruments.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/music_track_renderer.h"
#include "engine/audio/synth/oscillator.h"
#include "engine/audio/synth/sequencer.h"
#include "engine/audio/synth/sequencer_stream.h"
#include "engine/audio/synth/sound_effects.h"
#include "engine/core/errors.h"

namespace engine {
namespace {

using testing::EnergyAbove;
using testing::Left;
using testing::MeanSquare;
using testing::ToneAmplitude;

// The largest magnitude, so that a negative swing counts as much as a positive one; an empty input
// gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Share of the signal's energy above 1 kHz.
double Brightness(const std::vector<float>& samples) {
    const double high = EnergyAbove(samples, 1000.0);
    // The reference starts at 40 Hz, so a constant offset or very low rumble does not dilute the
    // share. Silence gives 0 instead of a division by zero.
    const double all = EnergyAbove(samples, 40.0);
    return all > 0.0 ? high / all : 0.0;
}

TEST(SoundEffectsTest, EachEffectIsShortAudibleAndEndsInSilence) {
    struct Case {
        AudioClipRef clip;
        const char* name;
    };
    const Case cases[] = {
        {GenerateCollectChime(), "Collect"}, {GeneratePutThud(), "Put"}, {GenerateThrowWhoosh(), "Throw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.clip->name(), c.name);
        EXPECT_EQ(c.clip->channels(), 1);
        EXPECT_EQ(c.clip->sampleRate(), 48000);
        EXPECT_GE(c.clip->length(), 0.1f);
        EXPECT_LE(c.clip->length(), 0.6f);
        const std::vector<float> s = c.clip->ToFloat();
        EXPECT_GT(Peak(s), 0.5f);
        EXPECT_LE(Peak(s), 1.0f);
        // A mean square ratio of 1e-4 is 40 dB down. Measuring against the clip's own average
        // keeps the check independent of its loudness.
        EXPECT_LT(MeanSquare(s, s.size() - 480), 1e-4 * MeanSquare(s)) << "the last 10 ms are near silent";
    }
}

TEST(SoundEffectsTest, TheChimeIsBrightAndTheThudIsLow) {
    const double chime = Brightness(GenerateCollectChime()->ToFloat());
    const double thud = Brightness(GeneratePutThud()->ToFloat());
    const double whoosh = Brightness(GenerateThrowWhoosh()->ToFloat());
    EXPECT_GT(chime, 0.9);
    EXPECT_LT(thud, 0.1);
    // The whoosh is only ranked between the other two; no absolute share is fixed for it.
    EXPECT_GT(whoosh, thud);
    EXPECT_LT(whoosh, chime);
}

TEST(SoundEffectsTest, GenerationIsDeterministic) {
    // Two separate calls are compared, so a generator that carried random state from one call to
    // the next would fail here.
    EXPECT_EQ(GenerateThrowWhoosh()->pcm(), GenerateThrowWhoosh()->pcm());
    EXPECT_EQ(GeneratePutThud()->pcm(), GeneratePutThud()->pcm());
}

class MusicTest : public ::testing::Test {
protected:
    // Generated once for the suite because each track is a minute or more of stereo sound. Entry i
    // of tracks_ belongs to preset i, which the tests below rely on to pair a style with its
    // samples.
    static void SetUpTestSuite() {
        for (int i = 0; i < MusicStyle::PresetCount(); ++i)
            tracks_.push_back(GenerateMusicTrack(MusicStyle::Preset(i)));
    }
    // Frees the clips before static destruction, and keeps a repeated run of the suite from
    // appending a second set behind the first.
    static void TearDownTestSuite() { tracks_.clear(); }
    static inline std::vector<AudioClipRef> tracks_;
};

TEST_F(MusicTest, FourPresetsOfTheirOwnTempoAndKey) {
    ASSERT_GE(MusicStyle::PresetCount(), 4);
    std::set<float> tempos;
    std::set<int> keys;
    std::set<std::string> names;
    for (int i = 0; i < MusicStyle::PresetCount(); ++i) {
        const MusicStyle style = MusicStyle::Preset(i);
        EXPECT_NO_THROW(style.Validate());
        tempos.insert(style.tempo);
        // The remainder drops the octave, so roots such as 45 and 57, both 9 after the division,
        // count as the same key.
        keys.insert(style.rootNote % 12);
        names.insert(style.name);
    }
    EXPECT_EQ(tempos.size(), 4u);
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(names.size(), 4u);
    // Indexes run from 0, so the count itself is the first one past the end; with -1 this covers
    // both edges.
    EXPECT_THROW(MusicStyle::Preset(MusicStyle::PresetCount()), IndexError);
    EXPECT_THROW(MusicStyle::Preset(-1), IndexError);
}

TEST_F(MusicTest, TracksLastAMinuteToAMinuteAndAHalfAndEndInSilence) {
    for (const AudioClipRef& track : tracks_) {
        SCOPED_TRACE(track->name());
        EXPECT_EQ(track->channels(), 2);
        EXPECT_EQ(track->sampleRate(), 48000);
        EXPECT_GE(track->length(), 60.0f);
        EXPECT_LE(track->length(), 90.0f);
        const std::vector<float> left = Left(track->ToFloat());
        EXPECT_LE(Peak(track->ToFloat()), 0.81f);
        // With the rate checked above, 48000 / 4 samples are a quarter of a second. The body of
        // the track is its middle half, from end / 4 to 3 * end / 4, and a ratio of 0.05 puts the
        // ending at least 13 dB below it.
        const size_t end = left.size();
        EXPECT_EQ(left.back(), 0.0f);
        // The last chord rings out: its final quarter second is far quieter than the body of the track.
        EXPECT_LT(MeanSquare(left, end - 48000 / 4), 0.05 * MeanSquare(left, end / 4, 3 * end / 4));
    }
}

TEST_F(MusicTest, TracksDifferFromEachOther) {
    for (size_t a = 0; a < tracks_.size(); ++a) {
        for (size_t b = a + 1; b < tracks_.size(); ++b) {
            const std::vector<float> x = tracks_[a]->ToFloat();
            const std::vector<float> y = tracks_[b]->ToFloat();
            // Tracks may differ in length, so only the stretch they have in common is compared; a
            // difference in length alone does not count.
            const size_t n = std::min(x.size(), y.size());
            double difference = 0.0;
            for (size_t i = 0; i < n; ++i) difference += std::abs(x[i] - y[i]);
            EXPECT_GT(difference / static_cast<double>(n), 0.01) << a << " vs " << b;
        }
    }
}

// The ending is a cadence onto the tonic: in the final chord the tonic outweighs its neighbours.
TEST_F(MusicTest, EachTrackEndsOnItsTonic) {
    for (int i = 0; i < MusicStyle::PresetCount(); ++i) {
        const MusicStyle style = MusicStyle::Preset(i);
        const std::vector<float> left = Left(tracks_[static_cast<size_t>(i)]->ToFloat());
        // Four beats of 60 / tempo seconds each: at a tempo of 120 a bar lasts 2 s.
        const double bar = 240.0 / style.tempo;
        // The window is one bar long and stops 1.2 s before the end, leaving out the stretch where
        // the chord has died away. At a tempo of 120 it holds 96000 samples and ends 57600 before
        // the last.
        const auto to = left.size() - static_cast<size_t>(1.2 * 48000);
        const auto from = to - static_cast<size_t>(bar * 48000);
        const std::vector<float> last(left.begin() + static_cast<long>(from),
                                      left.begin() + static_cast<long>(to));
        const double tonic = ToneAmplitude(last, NoteFrequency(static_cast<float>(style.rootNote + 12)));
        // The neighbours are a semitone below, a semitone above and a tritone above the tonic
        // measured at rootNote + 12. None of them belongs to a major or minor triad on that tonic,
        // so the check holds for either kind of final chord.
        for (int other : {style.rootNote + 11, style.rootNote + 13, style.rootNote + 18}) {
            EXPECT_GT(tonic, 3.0 * ToneAmplitude(last, NoteFrequency(static_cast<float>(other))))
                << style.name << " against note " << other;
        }
    }
}

TEST_F(MusicTest, SameStyleGivesTheSameTrackAndAnotherSeedAnother) {
    MusicStyle style = MusicStyle::Preset(3);
    EXPECT_EQ(GenerateMusicTrack(style)->pcm(), tracks_[3]->pcm());
    // Only the seed changes while every other setting stays, so a difference must come from what
    // the seed decides.
    style.seed += 1;
    EXPECT_NE(GenerateMusicTrack(style)->pcm(), tracks_[3]->pcm());
}

// Runs that nobody hears get tracks without samples; the music must still change at the same moments.
TEST_F(MusicTest, ASilentTrackLastsExactlyAsLongAsTheGeneratedOne) {
    for (int i = 0; i < MusicStyle::PresetCount(); ++i) {
        const AudioClipRef silent = SilentMusicTrack(MusicStyle::Preset(i));
        const AudioClip& heard = *tracks_[static_cast<size_t>(i)];
        EXPECT_EQ(silent->name(), heard.name());
        EXPECT_EQ(silent->frames(), heard.frames());
        EXPECT_EQ(silent->channels(), heard.channels());
        EXPECT_TRUE(silent->silent());
        EXPECT_EQ(silent->sampleBytes(), 0u);
        // Two channels of 16-bit samples: one minute at 48000 Hz already takes 60 * 48000 * 4 =
        // 11,520,000 bytes, which the silent track does without.
        EXPECT_EQ(heard.sampleBytes(), heard.frames() * 2 * sizeof(int16_t));
    }
}

// Long tracks are rendered block by block; notes that straddle a block edge, or run past the end, must
// sum exactly as they do in one buffer, on every pass.
TEST(SequencerTest, BlocksGiveExactlyTheSamplesOfOneBuffer) {
    Sequencer sequencer(testing::kRate);
    // AddInstrument takes the instrument over and returns the number by which notes refer to it,
    // so instruments have to be added before their notes.
    const int bass = sequencer.AddInstrument(std::make_unique<BassSynth>(0.5f));
    const int pluck = sequencer.AddInstrument(std::make_unique<PluckSynth>(0.5f));
    for (int i = 0; i < 12; ++i) {
        // The bass notes are 31 ms apart and a third of a second is rendered: the one at 0.31 s
        // runs past the end, and the last, at 0.341 s, starts after it and must add nothing.
        sequencer.Add({0.031 * i, 0.05f, 40.0f + static_cast<float>(i % 3), 0.7f, bass, -0.5f});
        sequencer.Add({0.017 * i, 0.02f, 72.0f, 0.4f, pluck, 0.8f});
    }
    const size_t frames = testing::kRate / 3;
    const std::vector<float> whole = sequencer.Render(frames);
    ASSERT_GT(MeanSquare(whole), 0.0);
    // The sizes go from single frames, where every note is cut everywhere, to a block longer than
    // the whole render, which must come as one shorter piece.
    for (size_t block : {size_t{1}, size_t{777}, size_t{4096}, frames + 5}) {
        SCOPED_TRACE(block);
        // NaN is unequal to everything, itself included, so a sample that no block wrote makes the
        // comparison with whole fail.
        std::vector<float> passes[2] = {std::vector<float>(2 * frames, NAN), std::vector<float>(2 * frames, NAN)};
        size_t calls = 0;
        sequencer.RenderBlocks(frames, block, 2, [&](int pass, size_t first, const float* samples, size_t count) {
            ASSERT_LE(count, block);
            // Counts and positions are in frames of two interleaved samples, hence the factor 2 on
            // both.
            std::copy(samples, samples + 2 * count, passes[pass].begin() + static_cast<long>(2 * first));
            ++calls;
        });
        // The division rounds up for a shorter last block, and there are two passes: 10 frames in
        // blocks of 4 would take 3 calls per pass, 6 in all.
        EXPECT_EQ(calls, 2 * ((frames + block - 1) / block));
        EXPECT_EQ(passes[0], whole);
        EXPECT_EQ(passes[1], whole);
    }
}

// Every voice gives the samples of its instrument's whole note, however the pieces are cut.
TEST(InstrumentVoiceTest, AVoiceGivesTheSamplesOfTheWholeNote) {
    struct Case {
        const char* name;
        std::unique_ptr<Instrument> instrument;
        float midi;
        float held;
    };
    Case cases[] = {
        {"hat", std::make_unique<HiHat>(5u, 0.4f), 0.0f, 0.1f},
        {"bass", std::make_unique<BassSynth>(0.7f), 40.0f, 0.61f},
        {"pad", std::make_unique<PadSynth>(0.3f), 57.0f, 1.3f},
        {"square lead", std::make_unique<LeadSynth>(MusicLead::Square), 69.0f, 0.5f},
        {"bell lead", std::make_unique<LeadSynth>(MusicLead::Bell), 76.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound goes on after the key is released, so the buffer covers the held time plus the
        // instrument's tail.
        const auto frames = static_cast<size_t>((c.held + c.instrument->Tail()) * testing::kRate);
        std::vector<float> whole(frames, 0.0f);
        c.instrument->Render(c.midi, c.held, whole.data(), frames, testing::kRate);
        ASSERT_GT(MeanSquare(whole), 0.0);
        std::unique_ptr<NoteVoice> voice = c.instrument->Start(c.midi, c.held, testing::kRate);
        ASSERT_NE(voice, nullptr);
        // The piece lengths run 1, 4, 13, 40, 121, 364, 1093, 1281 and so on, never above 1999.
        // The NaN fill exposes any sample that a piece leaves unwritten.
        std::vector<float> pieces(frames, NAN);
        // Odd lengths, so that pieces cut through the bass filter's 32-frame steps.
        for (size_t done = 0, step = 1; done < frames; done += step, step = step * 3 % 1999 + 1)
            voice->Next(pieces.data() + done, std::min(step, frames - done));
        EXPECT_EQ(pieces, whole);
    }
    // A null voice is a regular answer, not a failure: the caller then has to use Render for the
    // whole note.
    EXPECT_EQ(KickDrum().Start(36.0f, 0.1f, testing::kRate), nullptr) << "short notes are rendered whole";
}

// A stream renders notes as they sound, as voices or whole and dropped once silent; the sum must be
// the sequencer's to the bit, whatever the blocks, the allowance for finished notes, or a skip.
TEST(SequencerStreamTest, GivesExactlyTheSamplesOfTheSequencer) {
    Sequencer sequencer(testing::kRate);
    const int pad = sequencer.AddInstrument(std::make_unique<PadSynth>(0.5f));
    const int pluck = sequencer.AddInstrument(std::make_unique<PluckSynth>(0.5f));
    const int kick = sequencer.AddInstrument(std::make_unique<KickDrum>());
    for (int i = 0; i < 16; ++i) {
        sequencer.Add({0.25 * i, 0.05f, 72.0f + static_cast<float>(i % 3), 0.4f, pluck, 0.8f});
        // Kicks are placed up to 7.5 s, so those from i = 9 on, at 4.5 s, start after the end and
        // must leave no trace.
        sequencer.Add({0.5 * i, 0.1f, 36.0f, 0.9f, kick, 0.0f});
        // Pads start at 0, 1, 2 and 3 s and sound for 1.7 s, so neighbours overlap and the last
        // one is cut off by the end.
        if (i % 4 == 0) sequencer.Add({0.25 * i, 0.8f, 57.0f + static_cast<float>(i % 8), 0.5f, pad, -0.4f});
    }
    const size_t frames = 4 * testing::kRate + 1234;  // the last pad rings past the end
    const std::vector<float> whole = sequencer.Render(frames);
    struct Case {
        size_t block;
        // The allowance for finished notes: with 0 none is held on to, while SIZE_MAX sets no
        // practical limit. It may change memory use but not a single sample.
        size_t keep;
    };
    for (const Case c : {Case{777, 0}, Case{2048, SequencerStream::kDefaultKeepFrames}, Case{4096, SIZE_MAX}}) {
        SCOPED_TRACE(::testing::Message() << "block " << c.block << " keep " << c.keep);
        SequencerStream stream(sequencer, frames, c.keep);
        std::vector<float> out(2 * frames, NAN);
        for (size_t first = 0; first < frames; first += c.block)
            stream.Render(first, out.data() + 2 * first, std::min(c.block, frames - first));
        EXPECT_EQ(out, whole);
        // Only without an allowance does a bound follow from the notes alone: 0.55 + 2 * 0.4 =
        // 1.35 s of frames.
        if (c.keep == 0) {
            // A kick (0.55 s) and two plucks (0.4 s) at most sound at once; the pads (1.7 s) hold nothing.
            EXPECT_LE(stream.peakHeldFrames(), static_cast<size_t>((0.55 + 2 * 0.4) * testing::kRate));
        }
        // Blocks otherwise only go forward, so the stream must be rewound before frame 0 can be
        // asked for again. Notes dropped during the first run have to come back identical.
        stream.Rewind();
        stream.Render(0, out.data(), c.block);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(2 * c.block), whole.begin()));
    }
    // A skip lands in the middle of notes, the long pad included, which carry on exactly.
    SequencerStream stream(sequencer, frames, 0);
    std::vector<float> out(2 * 1000);
    stream.Render(0, out.data(), 1000);
    // Just after 1 s the second pad has begun and the first, lasting until 1.7 s, still rings, so
    // the skip cuts into both.
    const size_t from = testing::kRate + 4321;
    std::vector<float> rest(2 * (frames - from));
    stream.Render(from, rest.data(), frames - from);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + static_cast<long>(2 * from)));
    EXPECT_THROW(stream.Render(from, rest.data(), 1), ArgumentError) << "blocks go forward";
    // The start position equals the length, which is already out of range. A fresh stream is used
    // so that going backwards cannot be the reason for the error.
    EXPECT_THROW(SequencerStream(sequencer, frames).Render(frames, rest.data(), 1), ArgumentError);
}

// The renderer a streamed track plays from gives the generated track's samples, preset by preset,
// holding well under a megabyte of notes; a track that comes back needs no second pass for its peak.
TEST_F(MusicTest, EveryPresetRendersAsItPlaysTheSamplesOfItsWholeTrack) {
    for (int p = 0; p < MusicStyle::PresetCount(); ++p) {
        const AudioClip& whole = *tracks_[static_cast<size_t>(p)];
        SCOPED_TRACE(whole.name());
        MusicTrackRenderer renderer(MusicStyle::Preset(p));
        ASSERT_EQ(renderer.frames(), whole.frames());
        // Prepare settles the gain that the track's peak calls for and has to run before Render.
        // The flag lets that work be given up early.
        std::atomic<bool> stop{false};
        renderer.Prepare(stop);
        std::vector<int16_t> block(2 * 2048);
        int worst = 0;
        for (size_t first = 0; first < whole.frames(); first += 2048) {
            const size_t count = std::min<size_t>(2048, whole.frames() - first);
            renderer.Render(first, block.data(), count);
            for (size_t i = 0; i < 2 * count; ++i)
                worst = std::max(worst, std::abs(block[i] - whole.pcm()[2 * first + i]));
        }
        // These are 16-bit integers, so 1 is the smallest possible difference, about 1/32768 of
        // full scale.
        EXPECT_LE(worst, 1);
        EXPECT_LT(renderer.peakHeldBytes(), size_t{1} << 20);

        // With the flag already raised, this renderer can reach the same gain only if it is
        // remembered from earlier work on the same preset, so this part must follow the first
        // Prepare.
        MusicTrackRenderer again(MusicStyle::Preset(p));
        stop = true;  // a pass for the peak would give up at once
        again.Prepare(stop);
        EXPECT_EQ(again.gain(), renderer.gain());
    }
}

TEST(MusicStyleTest, ValidationNamesTheValueOutOfRange) {
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing. Each one spoils
        // a single value in a fresh copy of a valid preset, so the message can have only that
        // cause.
        void (*change)(MusicStyle&);
        const char* message;
    };
    // NaN gets its own case because it fails every ordered comparison: a check written as "below
    // the minimum or above the maximum" would let it through.
    const Case cases[] = {
        {[](MusicStyle& s) { s.tempo = 30.0f; }, "tempo"},
        {[](MusicStyle& s) { s.rootNote = 100; }, "root note"},
        {[](MusicStyle& s) { s.progression.clear(); }, "no chords"},
        {[](MusicStyle& s) {
             s.progression = {0, 7};
         },
         "chord degree 7"},
        {[](MusicStyle& s) { s.swing = 0.8f; }, "swing"},
        {[](MusicStyle& s) { s.targetSeconds = 200.0f; }, "length"},
        {[](MusicStyle& s) { s.brightness = NAN; }, "brightness"},
    };
    for (const Case& c : cases) {
        MusicStyle style = MusicStyle::Preset(0);
        c.change(style);
        try {
            GenerateMusicTrack(style);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.message;
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
