#pragma once
// SequencerStream: a sequencer's track rendered front to back, one block at a time, with exactly the
// samples of Sequencer::RenderBlocks, without keeping every distinct note for the whole track. A note
// is rendered when it starts to sound and kept while any of its occurrences sounds; once silent it
// stays only while the notes kept that way fit `keepFrames`, and the ones needed again soonest are kept
// first (the track's future is known, so no note is dropped that would be needed before a kept one).
// The notes are those of the sequencer when the stream is made; the sequencer must outlive the stream.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/synth/sequencer.h"

namespace engine {

class SequencerStream {
public:
    // About 5 s of finished notes at 48 kHz (0.9 MiB as float).
    static constexpr size_t kDefaultKeepFrames = 240000;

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
    void Drop(Note& note);
    void Forget(size_t blockEnd);

    const Sequencer& sequencer_;
    Sequencer::Layout layout_;
    std::vector<Note> notes_;  // one per distinct note
    std::vector<std::pair<size_t, size_t>> idle_;  // Forget's: (next begin, note) of held notes not sounding
    size_t frames_;
    size_t keepFrames_;
    size_t position_ = 0;
    size_t held_ = 0;
    size_t peakHeld_ = 0;
    size_t renders_ = 0;
};

}  // namespace engine
