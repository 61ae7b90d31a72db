#pragma once
// SequencerStream: a sequencer's track rendered front to back, one block at a time, with exactly the
// samples of Sequencer::RenderBlocks, without keeping every distinct note for the whole track.
// - A long note (over kVoiceFrames) of an instrument that has voices plays as a voice: each occurrence
//   renders its samples block by block as it sounds, and holds none.
// - Any other note is rendered whole when it starts to sound and kept while any of its occurrences
//   sounds; once silent it stays only while the notes kept that way fit `keepFrames`, those needed again
//   soonest first (the track's future is known, so no note is dropped that is needed before a kept one).
// The notes are those of the sequencer when the stream is made; the sequencer must outlive the stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/synth/sequencer.h"

namespace engine {

class SequencerStream {
public:
    // A second of finished notes at 48 kHz (188 KiB as float): with the long notes played as voices,
    // keeping more saves little work.
    static constexpr size_t kDefaultKeepFrames = 48000;
    // Notes longer than this (a quarter second at 48 kHz) play as voices where they can.
    static constexpr size_t kVoiceFrames = 12000;

    SequencerStream(const Sequencer& sequencer, size_t frames, size_t keepFrames = kDefaultKeepFrames);

    size_t frames() const { return frames_; }
    // Interleaved stereo of the frames [first, first + count) into `out`. Blocks go forward: `first` is
    // at or after the end of the previous block (further on skips what lies between). ArgumentError
    // for a block that goes back or past the end.
    void Render(size_t first, float* out, size_t count);
    // Back to the start, keeping the notes it holds.
    void Rewind();

    // Frames of note samples held now, and at most so far.
    size_t heldFrames() const { return held_; }
    size_t peakHeldFrames() const { return peakHeld_; }
    // Notes rendered so far (a note dropped and needed again counts again).
    size_t renderedNotes() const { return renders_; }

private:
    struct Note {
        std::vector<float> samples;  // empty while not held
        std::vector<size_t> begins;  // of its occurrences, in order
        size_t next = 0;             // the first occurrence that has not ended before the current block
    };
    struct Sounding {  // an occurrence of a note that plays as a voice
        std::unique_ptr<NoteVoice> voice;
        size_t done = 0;  // frames of the note it has rendered
    };
    void Drop(Note& note);
    void Forget(size_t blockEnd);
    void AddVoice(size_t index, size_t first, size_t count, float* out);

    const Sequencer& sequencer_;
    Sequencer::Layout layout_;
    std::vector<Note> notes_;       // one per distinct note
    std::vector<bool> voiced_;      // per distinct note: it plays as voices
    std::vector<Sounding> sounding_;  // per placed note
    std::vector<float> scratch_;
    std::vector<std::pair<size_t, size_t>> idle_;  // Forget's: (next begin, note) of held notes not sounding
    size_t frames_;
    size_t keepFrames_;
    size_t position_ = 0;
    size_t held_ = 0;
    size_t peakHeld_ = 0;
    size_t renders_ = 0;
};

}  // namespace engine
