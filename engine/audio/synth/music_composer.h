#pragma once
// Writes the notes of a track into a sequencer: the form (intro, verses and choruses, a cadence and a
// final chord), the drums of the style's groove, bass, pads, arpeggios and a lead whose verse and
// chorus motifs are drawn once from the style's seed and come back in every phrase.
#include <vector>

#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/music_theory.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/sequencer.h"

namespace engine {

class MusicComposer {
public:
    MusicComposer(const MusicStyle& style, Sequencer& sequencer);

    // Writes every note; returns the track's length in seconds, the ring of the last chord included.
    double Compose();

    // Phrases of four bars between the intro and the ending that bring the track nearest to the
    // style's length while keeping it within 60..90 s.
    static int PhraseCount(const MusicStyle& style);
    static double LengthSeconds(const MusicStyle& style, int phrases);

private:
    enum class Section { Intro, Verse, Chorus, Cadence, Final };
    struct MotifNote {
        int step;    // eighth of the phrase, 0..31
        int length;  // eighths
        int degree;
    };
    struct Instruments {
        int kick, snare, hat, openHat, crash, bass, pad, lead, pluck;
    };

    double StepTime(int bar, int sixteenth) const;
    void Note(int instrument, int bar, int sixteenth, int sixteenths, int midi, float velocity, float pan);
    std::vector<MotifNote> DrawMotif(const std::vector<int>& chords, int lowDegree, int highDegree,
                                     float density);
    void WriteBar(int bar, Section section, int chord, int barInPhrase);
    void WriteDrums(int bar, Section section, int barInPhrase);
    void WriteBass(int bar, Section section, int chord);
    void WritePad(int bar, Section section, int chord, int bars);
    void WriteArpeggio(int bar, int chord, float velocity);
    void WriteMotif(int firstBar, const std::vector<MotifNote>& motif, float velocity);
    void WriteEnding(int firstBar);

    const MusicStyle& style_;
    Sequencer& sequencer_;
    MusicKey key_;
    SynthRandom random_;
    Instruments in_{};
    double beat_;
    std::vector<int> verseChords_, chorusChords_;
    std::vector<MotifNote> verseMotif_, chorusMotif_;
};

}  // namespace engine
