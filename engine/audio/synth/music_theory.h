#pragma once
// Scales and diatonic chords for the music generator.
#include <array>

#include "engine/audio/synth/music_style.h"

namespace engine {

class MusicKey {
public:
    MusicKey(int rootNote, MusicScale scale);

    // The MIDI note of a scale degree counted from the tonic (7 = the tonic an octave up; negative
    // degrees go below it).
    int Note(int degree) const;
    // The triad on a scale degree: root, third and fifth, as degrees.
    static std::array<int, 3> Triad(int degree) { return {degree, degree + 2, degree + 4}; }
    // The dominant's third raised to the leading tone, as a cadence wants it in any mode.
    int LeadingTone(int octave) const { return root_ + 12 * octave - 1; }
    int root() const { return root_; }

private:
    int root_;
    std::array<int, 7> steps_;
};

}  // namespace engine
