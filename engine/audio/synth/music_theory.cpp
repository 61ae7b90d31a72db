/*
 * Turns scale degrees into MIDI notes through a table of seven semitone offsets that each key
 * picks once, when it is constructed.
 */
#include "engine/audio/synth/music_theory.h"

namespace engine {

namespace {
std::array<int, 7> Steps(MusicScale scale) {
    switch (scale) {
        case MusicScale::Major:
            return {0, 2, 4, 5, 7, 9, 11};
        case MusicScale::Minor:
            return {0, 2, 3, 5, 7, 8, 10};
        case MusicScale::Dorian:
            return {0, 2, 3, 5, 7, 9, 10};
        case MusicScale::Mixolydian:
            return {0, 2, 4, 5, 7, 9, 10};
        case MusicScale::Phrygian:
            return {0, 1, 3, 5, 7, 8, 10};
    }
    return {0, 2, 4, 5, 7, 9, 11};
}
}  // namespace

MusicKey::MusicKey(int rootNote, MusicScale scale) : root_(rootNote), steps_(Steps(scale)) {}

int MusicKey::Note(int degree) const {
    // Rounds down for negative degrees too, so that step stays in 0..6: degree -1 gives octave -1
    // and step 6, which in minor over root 57 is 57 - 12 + 10 = 55.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int step = degree - octave * 7;
    return root_ + 12 * octave + steps_[static_cast<size_t>(step)];
}

}  // namespace engine
