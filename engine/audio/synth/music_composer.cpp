/*
 * Writes a whole piece of music into a Sequencer as timed notes. The constructor registers the
 * instruments, takes verse and chorus chords from the style's progression and draws one motif for
 * each; Compose then lays out an intro, alternating phrases, a cadence and a final chord. The part
 * writers share a running bar number and all end in Note, which turns bar and sixteenth into
 * seconds. Random numbers are drawn only in the constructor, so a section's tune is the same each
 * time it returns. Calling Compose twice would add every note twice.
 */
#include "engine/audio/synth/music_composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/audio/synth/instruments.h"

namespace engine {

namespace {
// The intro indexes the verse chords by bar, so this must not exceed kPhraseBars.
constexpr int kIntroBars = 4;
constexpr int kPhraseBars = 4;
// The cadence array in WriteEnding holds one chord for each of these bars.
constexpr int kCadenceBars = 2;
constexpr int kFinalBars = 2;
// After the final chord's bars, the time its release and the cymbal take to die away.
constexpr double kRingSeconds = 1.0;

struct Hit {
    int step;  // sixteenth of the bar
    float velocity;
};
struct DrumPattern {
    std::vector<Hit> kick, snare, hat;
};

// Velocities here are relative; WriteDrums scales them by a level for each drum. A groove outside
// the enum gives an empty pattern, so no hits.
DrumPattern PatternOf(MusicGroove groove) {
    switch (groove) {
        case MusicGroove::FourOnTheFloor:
            return {{{0, 1.0f}, {4, 0.95f}, {8, 1.0f}, {12, 0.95f}},
                    {{4, 0.9f}, {12, 0.9f}},
                    {{2, 1.0f}, {6, 1.0f}, {10, 1.0f}, {14, 1.0f}}};
        case MusicGroove::Backbeat:
            return {
                {{0, 1.0f}, {7, 0.7f}, {8, 0.9f}},
                {{4, 0.95f}, {12, 0.95f}},
                {{0, 0.9f}, {2, 0.6f}, {4, 0.9f}, {6, 0.6f}, {8, 0.9f}, {10, 0.6f}, {12, 0.9f}, {14, 0.6f}}};
        case MusicGroove::HalfTime:
            return {
                {{0, 1.0f}, {10, 0.75f}},
                {{8, 0.95f}},
                {{0, 0.8f}, {2, 0.5f}, {4, 0.8f}, {6, 0.5f}, {8, 0.8f}, {10, 0.5f}, {12, 0.8f}, {14, 0.5f}}};
        case MusicGroove::Breakbeat:
            return {{{0, 1.0f}, {6, 0.8f}, {10, 0.9f}},
                    {{4, 0.95f}, {12, 0.95f}, {15, 0.35f}},
                    {{0, 0.9f},
                     {1, 0.4f},
                     {2, 0.7f},
                     {3, 0.4f},
                     {4, 0.9f},
                     {5, 0.4f},
                     {6, 0.7f},
                     {7, 0.4f},
                     {8, 0.9f},
                     {9, 0.4f},
                     {10, 0.7f},
                     {11, 0.4f},
                     {12, 0.9f},
                     {13, 0.4f},
                     {14, 0.7f},
                     {15, 0.4f}}};
    }
    return {};
}

struct BassStep {
    int step;
    int length;  // sixteenths
    int octave;  // 0 or 1 above the bass register
};

// Within each groove the notes are in order, never overlap and end by step 16, so the bass plays
// one note at a time and does not run into the next bar.
std::vector<BassStep> BassOf(MusicGroove groove) {
    switch (groove) {
        case MusicGroove::FourOnTheFloor:
            return {{0, 2, 0}, {2, 2, 1}, {6, 2, 1}, {8, 2, 0}, {10, 2, 1}, {14, 2, 1}};
        case MusicGroove::Backbeat:
            return {{0, 3, 0}, {3, 1, 0}, {6, 2, 1}, {8, 3, 0}, {11, 1, 0}, {14, 2, 0}};
        case MusicGroove::HalfTime:
            return {{0, 7, 0}, {8, 5, 0}, {14, 2, 1}};
        case MusicGroove::Breakbeat:
            return {{0, 2, 0}, {3, 1, 1}, {6, 2, 0}, {8, 1, 0}, {10, 2, 1}, {13, 1, 0}, {14, 2, 0}};
    }
    return {};
}

// The progression stretched or cut to the four bars of a phrase.
std::vector<int> FourBars(const std::vector<int>& progression, size_t rotate) {
    std::vector<int> chords(kPhraseBars);
    // The index wraps, so {0, 3, 4} becomes 0, 3, 4, 0, and {0, 4, 5, 3} rotated by 2 becomes 5,
    // 3, 0, 4. An empty progression would divide by zero.
    for (size_t i = 0; i < chords.size(); ++i) chords[i] = progression[(i + rotate) % progression.size()];
    return chords;
}

bool IsChordTone(int degree, int chord) {
    // The remainder of a negative number is negative in C++, hence the added 7. Degree 1 over
    // chord 4 gives -3, then 4: the chord's fifth. Offsets 0, 2 and 4 are root, third and fifth in
    // any octave.
    const int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}
}  // namespace

MusicComposer::MusicComposer(const MusicStyle& style, Sequencer& sequencer)
    : style_(style),
      sequencer_(sequencer),
      key_(style.rootNote, style.scale),
      random_(style.seed * 0x2545F4914F6CDD1Dull + 1),
      beat_(60.0 / style.tempo) {
    // Each noise instrument mixes its own constant into this seed, so snare, hats and crash do not
    // share one seed.
    const auto seed = static_cast<uint32_t>(style.seed * 2654435761u);
    in_.kick = sequencer.AddInstrument(std::make_unique<KickDrum>());
    in_.snare = sequencer.AddInstrument(std::make_unique<SnareDrum>(seed ^ 0x51u));
    in_.hat = sequencer.AddInstrument(std::make_unique<HiHat>(seed ^ 0x4a7u, 0.03f));
    in_.openHat = sequencer.AddInstrument(std::make_unique<HiHat>(seed ^ 0x0be7u, 0.14f));
    in_.crash = sequencer.AddInstrument(std::make_unique<HiHat>(seed ^ 0xc4a5u, 0.45f));
    in_.bass = sequencer.AddInstrument(std::make_unique<BassSynth>(style.brightness));
    in_.pad = sequencer.AddInstrument(std::make_unique<PadSynth>(style.brightness));
    in_.lead = sequencer.AddInstrument(std::make_unique<LeadSynth>(style.lead));
    in_.pluck = sequencer.AddInstrument(std::make_unique<PluckSynth>(style.brightness));

    verseChords_ = FourBars(style.progression, 0);
    // Starting two chords in gives the chorus its own order, though a progression of one or two
    // chords comes out the same as the verse.
    chorusChords_ = FourBars(style.progression, 2);
    // Both motifs draw from the same random_, verse first; swapping the calls would change both
    // tunes. The chorus range lies three degrees higher and its density is not reduced.
    verseMotif_ = DrawMotif(verseChords_, 4, 11, style.leadDensity * 0.65f);
    chorusMotif_ = DrawMotif(chorusChords_, 7, 14, style.leadDensity);
}

// At tempo 120 a bar lasts 2 s, so 8 phrases take (4 + 32 + 2 + 2) * 2 + 1 = 81 s. The bar counts
// must match what Compose writes.
double MusicComposer::LengthSeconds(const MusicStyle& style, int phrases) {
    const double bar = 4.0 * 60.0 / style.tempo;
    return (kIntroBars + kPhraseBars * phrases + kCadenceBars + kFinalBars) * bar + kRingSeconds;
}

// Picks the phrase count whose length is nearest the target among those lasting 60 to 90 s. At
// tempo 120, 6 to 9 phrases last 65, 73, 81 and 89 s, so a target of 75 picks 7. A tie keeps the
// shorter piece, and if no count fits the result is 1.
int MusicComposer::PhraseCount(const MusicStyle& style) {
    int best = 1;
    double bestMiss = 1e9;
    for (int phrases = 1; phrases <= 64; ++phrases) {
        const double length = LengthSeconds(style, phrases);
        if (length < 60.0 || length > 90.0) continue;
        const double miss = std::abs(length - style.targetSeconds);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = phrases;
        }
    }
    return best;
}

double MusicComposer::StepTime(int bar, int sixteenth) const {
    double t = (bar * 16 + sixteenth) * beat_ / 4.0;
    // Swing delays the off-beat eighths, and the sixteenths between them by half as much.
    if (sixteenth % 4 == 2) t += style_.swing * beat_ / 2.0;
    // With a beat of 0.5 s and swing 0.2, step 2 moves from 0.25 to 0.30 s and step 3 from 0.375
    // to 0.40 s. The steps stay in order as long as swing is below 1.
    if (sixteenth % 2 == 1) t += style_.swing * beat_ / 4.0;
    return t;
}

void MusicComposer::Note(int instrument, int bar, int sixteenth, int sixteenths, int midi, float velocity,
                         float pan) {
    SequencedNote note;
    note.start = StepTime(bar, sixteenth);
    // Holding 92% of the written length leaves a small gap before the next note, so repeated
    // pitches are heard apart. Swing moves the start but does not change this length.
    note.held = static_cast<float>(sixteenths * beat_ / 4.0 * 0.92);
    note.midiNote = static_cast<float>(midi);
    note.velocity = velocity;
    note.instrument = instrument;
    note.pan = pan;
    sequencer_.Add(note);
}

// Steps are eighths, 8 to a bar and 32 to the phrase. The first three bars are drawn at random,
// walking through scale degrees within lowDegree..highDegree; the fourth is a single held note.
// The result is in time order without overlaps.
std::vector<MusicComposer::MotifNote> MusicComposer::DrawMotif(const std::vector<int>& chords, int lowDegree,
                                                               int highDegree, float density) {
    std::vector<MotifNote> motif;
    auto nearestChordTone = [&](int from, int chord) {
        int best = from;
        int bestDistance = 100;
        for (int d = lowDegree; d <= highDegree; ++d) {
            // Degrees are tried from low to high and only a smaller distance wins, so a tie takes
            // the lower tone.
            if (IsChordTone(d, chord) && std::abs(d - from) < bestDistance) {
                best = d;
                bestDistance = std::abs(d - from);
            }
        }
        return best;
    };
    int degree = nearestChordTone((lowDegree + highDegree) / 2, chords[0]);
    int step = 0;
    // The last bar resolves: a chord tone on its downbeat, held to the end of the phrase.
    while (step < 24) {
        const int inBar = step % 8;
        const bool strong = inBar % 4 == 0;
        // Step 0 always sounds, so the motif opens on the downbeat. After that, at density 0.5,
        // beats one and three sound with chance 0.75, beats two and four with 0.5, and the eighths
        // between them with 0.305.
        const double chance = step == 0        ? 1.0
                              : strong         ? 0.5 + 0.5 * density
                              : inBar % 2 == 0 ? 0.2 + 0.6 * density
                                               : 0.08 + 0.45 * density;
        if (!random_.Chance(chance)) {
            ++step;
            continue;
        }
        const int chord = chords[static_cast<size_t>(step / 8)];
        if (strong) {
            // Strong beats land on a tone of the bar's chord; the weak steps between may pass
            // through any degree.
            degree = nearestChordTone(degree + random_.Range(-2, 3), chord);
        } else {
            // Steps of one degree outnumber leaps of two. No move is 0, so a weak note repeats the
            // last pitch only when the clamp holds it at the edge of the range.
            static constexpr std::array<int, 6> moves{-2, -1, -1, 1, 1, 2};
            degree =
                std::clamp(degree + moves[static_cast<size_t>(random_.Range(0, 6))], lowDegree, highDegree);
        }
        // Keeps a note from running past step 24, where the landing note starts. It is at least 1
        // inside the loop, so step always advances.
        const int longest = std::min(24 - step, 4);
        const int length = std::min(longest, 1 + random_.Range(0, density > 0.5f ? 2 : 4));
        motif.push_back({step, length, degree});
        step += length;
    }
    const int lastChord = chords.back();
    int landing = nearestChordTone(degree, lastChord);
    // Landing on the chord's root sounds finished; take it when it is near.
    for (int d = lowDegree; d <= highDegree; ++d) {
        // Roots lie seven degrees apart, so exactly one is within 3 of the current degree. From
        // degree 9 over chord 4 that is 11. The nearest chord tone stays only when that root is
        // outside the range.
        if (((d - lastChord) % 7 + 7) % 7 == 0 && std::abs(d - degree) <= 3) landing = d;
    }
    motif.push_back({24, 8, landing});
    return motif;
}

void MusicComposer::WriteDrums(int bar, Section section, int barInPhrase) {
    const DrumPattern pattern = PatternOf(style_.groove);
    if (section == Section::Intro) {
        // The drums ignore the MIDI number, so 60, 36 and 38 do not change their sound.
        for (const Hit& hit : pattern.hat) Note(in_.hat, bar, hit.step, 1, 60, 0.18f * hit.velocity, 0.25f);
        Note(in_.kick, bar, 0, 1, 36, 0.7f, 0.0f);
        // The last intro bar builds up with snare hits on steps 8, 10, 12 and 14, rising from 0.57
        // to 0.81.
        if (barInPhrase == kIntroBars - 1) {
            for (int s = 8; s < 16; s += 2)
                Note(in_.snare, bar, s, 1, 38, 0.25f + 0.04f * static_cast<float>(s), 0.05f);
        }
        return;
    }
    // The last bar of a phrase, and of the cadence, ends in a snare roll that leads into what
    // follows.
    const bool fill = barInPhrase == kPhraseBars - 1 || (section == Section::Cadence && barInPhrase == 1);
    for (const Hit& hit : pattern.kick) Note(in_.kick, bar, hit.step, 1, 36, 0.9f * hit.velocity, 0.0f);
    for (const Hit& hit : pattern.snare) {
        // The roll takes over the last beat, so the pattern's own snare hits there are dropped
        // rather than doubled.
        if (fill && hit.step >= 12) continue;
        Note(in_.snare, bar, hit.step, 1, 38, 0.6f * hit.velocity, 0.05f);
    }
    if (fill) {
        for (int s = 12; s < 16; ++s)
            Note(in_.snare, bar, s, 1, 38, 0.35f + 0.08f * static_cast<float>(s - 12), 0.05f);
    }
    const float hatLevel = section == Section::Chorus ? 0.24f : 0.2f;
    for (const Hit& hit : pattern.hat) Note(in_.hat, bar, hit.step, 1, 60, hatLevel * hit.velocity, 0.25f);
    // Left out in a fill bar, where the roll already covers step 14.
    if (section == Section::Chorus && !fill) Note(in_.openHat, bar, 14, 1, 60, 0.16f, -0.2f);
    if (section == Section::Chorus && barInPhrase == 0) Note(in_.crash, bar, 0, 1, 60, 0.22f, -0.3f);
}

void MusicComposer::WriteBass(int bar, Section section, int chord) {
    const int root = key_.Note(chord) - 24;
    if (section == Section::Intro) {
        Note(in_.bass, bar, 0, 14, root, 0.45f, 0.0f);
        return;
    }
    for (const BassStep& step : BassOf(style_.groove)) {
        Note(in_.bass, bar, step.step, step.length, root + 12 * step.octave, 0.5f, 0.0f);
    }
}

void MusicComposer::WritePad(int bar, Section section, int chord, int bars) {
    const auto triad = MusicKey::Triad(chord);
    const int low = style_.rootNote - 3;
    static constexpr std::array<float, 3> pans{-0.35f, 0.0f, 0.35f};
    const float velocity = section == Section::Verse ? 0.26f : 0.3f;
    // Each tone is folded into the twelve semitones from low, so successive chords stay in one
    // register and move little. With rootNote 60 low is 57, and 67, 71, 74 become 67, 59, 62. The
    // pan follows the tone's place in the triad, not its final height.
    for (size_t i = 0; i < triad.size(); ++i) {
        int midi = key_.Note(triad[i]);
        // The V of the cadence takes the leading tone, whatever the mode.
        if (section == Section::Cadence && chord == 4 && i == 1) midi = key_.LeadingTone(1);
        while (midi < low) midi += 12;
        while (midi >= low + 12) midi -= 12;
        Note(in_.pad, bar, 0, 16 * bars, midi, velocity, pans[i]);
    }
}

void MusicComposer::WriteArpeggio(int bar, int chord, float velocity) {
    const auto triad = MusicKey::Triad(chord);
    const std::array<int, 4> tones{key_.Note(triad[0]) + 12, key_.Note(triad[1]) + 12,
                                   key_.Note(triad[2]) + 12, key_.Note(triad[0]) + 24};
    // The six-step figure runs up and back down against accents every four steps, so the accents
    // fall on different tones. It restarts with each bar, since s does.
    static constexpr std::array<int, 6> order{0, 1, 2, 3, 2, 1};
    for (int s = 0; s < 16; ++s) {
        const float accent = s % 4 == 0 ? 1.25f : 1.0f;
        Note(in_.pluck, bar, s, 1, tones[static_cast<size_t>(order[static_cast<size_t>(s % 6)])],
             velocity * accent, s % 2 == 0 ? -0.4f : 0.4f);
    }
}

void MusicComposer::WriteMotif(int firstBar, const std::vector<MotifNote>& motif, float velocity) {
    for (const MotifNote& note : motif) {
        // Eighths become sixteenths here: step 13 is sixteenth 10 of the second bar, and the
        // landing note at step 24 fills the whole fourth bar.
        Note(in_.lead, firstBar + note.step / 8, (note.step % 8) * 2, note.length * 2, key_.Note(note.degree),
             velocity, 0.1f);
    }
}

void MusicComposer::WriteBar(int bar, Section section, int chord, int barInPhrase) {
    WriteDrums(bar, section, barInPhrase);
    // The intro builds up in layers: the bass waits until its third bar.
    if (section != Section::Intro || barInPhrase >= 2) WriteBass(bar, section, chord);
    WritePad(bar, section, chord, 1);
    if (section == Section::Chorus && style_.arpeggio) WriteArpeggio(bar, chord, 0.2f);
}

void MusicComposer::WriteEnding(int firstBar) {
    // IV, V, then the tonic: the plainest close there is, and one every style shares.
    const std::array<int, kCadenceBars> cadence{3, 4};
    for (int i = 0; i < kCadenceBars; ++i) {
        WriteDrums(firstBar + i, Section::Cadence, i);
        WriteBass(firstBar + i, Section::Cadence, cadence[static_cast<size_t>(i)]);
        WritePad(firstBar + i, Section::Cadence, cadence[static_cast<size_t>(i)], 1);
    }
    const float lead = 0.36f;
    // Half-bar notes lead down to the leading tone, which the final bars resolve to the tonic,
    // degree 7.
    Note(in_.lead, firstBar, 0, 8, key_.Note(11), lead, 0.1f);
    Note(in_.lead, firstBar, 8, 8, key_.Note(10), lead, 0.1f);
    Note(in_.lead, firstBar + 1, 0, 8, key_.Note(8), lead, 0.1f);
    Note(in_.lead, firstBar + 1, 8, 8, key_.LeadingTone(1), lead, 0.1f);

    const int final = firstBar + kCadenceBars;
    // The final chord gets one kick and one crash instead of a drum pattern, and then all the held
    // parts ring for kFinalBars.
    Note(in_.kick, final, 0, 1, 36, 0.95f, 0.0f);
    Note(in_.crash, final, 0, 1, 60, 0.28f, -0.3f);
    Note(in_.bass, final, 0, 16 * kFinalBars, key_.Note(0) - 24, 0.5f, 0.0f);
    WritePad(final, Section::Final, 0, kFinalBars);
    Note(in_.lead, final, 0, 16 * kFinalBars, key_.Note(7), lead, 0.1f);
}

double MusicComposer::Compose() {
    const int phrases = PhraseCount(style_);
    int bar = 0;
    for (int i = 0; i < kIntroBars; ++i, ++bar)
        WriteBar(bar, Section::Intro, verseChords_[static_cast<size_t>(i)], i);
    for (int p = 0; p < phrases; ++p) {
        // Counted from the end, so that the last phrase before the ending is always a chorus.
        const Section section = (phrases - 1 - p) % 2 == 0 ? Section::Chorus : Section::Verse;
        const auto& chords = section == Section::Chorus ? chorusChords_ : verseChords_;
        // The motif spans the whole phrase, so it is written from the first bar, before the loop
        // below moves bar on.
        WriteMotif(bar, section == Section::Chorus ? chorusMotif_ : verseMotif_,
                   section == Section::Chorus ? 0.4f : 0.34f);
        for (int b = 0; b < kPhraseBars; ++b, ++bar)
            WriteBar(bar, section, chords[static_cast<size_t>(b)], b);
    }
    WriteEnding(bar);
    // Uses the same phrase count as the loop, so the length agrees with the notes written.
    return LengthSeconds(style_, phrases);
}

}  // namespace engine
