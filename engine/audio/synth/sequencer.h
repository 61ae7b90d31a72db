#pragma once
// A small sequencer: notes on instruments placed in time, rendered into a stereo buffer. Music repeats
// itself (the same drum hit every bar, the same chord every phrase), so every distinct note (its
// instrument, pitch and held length) is rendered once and then added wherever it sounds; that keeps a
// whole track at a few additions per sample.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// One sounding note, rendered a piece at a time: successive calls write the samples Render writes at
// once, in order.
class NoteVoice {
public:
    virtual ~NoteVoice() = default;
    virtual void Next(float* out, size_t frames) = 0;
};

class Instrument {
public:
    virtual ~Instrument() = default;
    // Seconds a note keeps sounding after its held length.
    virtual float Tail() const = 0;
    // Writes the note into `out` (zeroed, `frames` long: held length plus tail) at unit velocity.
    virtual void Render(float midiNote, float heldSeconds, float* out, size_t frames,
                        float sampleRate) const = 0;
    // The same note as a voice, for instruments whose notes last long enough that holding them whole
    // costs; null for those that only render whole notes.
    virtual std::unique_ptr<NoteVoice> Start(float midiNote, float heldSeconds, float sampleRate) const {
        (void)midiNote, (void)heldSeconds, (void)sampleRate;
        return nullptr;
    }
};

struct SequencedNote {
    double start = 0.0;  // seconds from the start of the track
    float held = 0.1f;   // seconds
    float midiNote = 60.0f;
    float velocity = 1.0f;  // gain, 0..1
    int instrument = 0;
    float pan = 0.0f;  // -1 left .. 1 right
};

class Sequencer {
public:
    explicit Sequencer(int sampleRate) : sampleRate_(sampleRate) {}

    int AddInstrument(std::unique_ptr<Instrument> instrument);
    void Add(const SequencedNote& note) { notes_.push_back(note); }
    size_t noteCount() const { return notes_.size(); }
    int sampleRate() const { return sampleRate_; }

    // Interleaved stereo, `frames` long; sound past the end is cut.
    std::vector<float> Render(size_t frames) const;

    // The same samples, one block of at most `blockFrames` frames at a time, so that a long track never
    // needs the whole float buffer. `passes` walks the track that many times over the notes rendered
    // once (a caller that normalises reads it once for the peak, once to keep); `block` receives the
    // pass, the first frame, the interleaved stereo samples and their frame count.
    using BlockSink = std::function<void(int pass, size_t firstFrame, const float* samples, size_t frames)>;
    void RenderBlocks(size_t frames, size_t blockFrames, int passes, const BlockSink& block) const;

    // Where every note sounds in a track `frames` long, and the distinct notes it is made of: what
    // RenderBlocks renders once and adds, and what a SequencerStream renders as it goes. IndexError
    // for a note whose instrument was never added.
    struct DistinctNote {
        const Instrument* instrument;
        float midiNote;        // of the first note with this key: the one whose samples all share
        float heldSeconds;     // to the frame
        size_t frames;         // held length plus tail
    };
    struct PlacedNote {
        uint32_t distinct;  // index in Layout::distinct
        size_t begin;       // first frame
        float left;         // pan gains, velocity included
        float right;
    };
    struct Layout {
        std::vector<DistinctNote> distinct;
        std::vector<PlacedNote> placed;  // in the order the notes were added; notes past the end left out
        // Frames of every distinct note: what keeping them all takes, a float each.
        size_t distinctFrames() const;
    };
    Layout Lay(size_t frames) const;
    // Adds the part of a placed note within the block [first, first + count) into the interleaved
    // stereo `buffer` (the block's), from the note's rendered samples.
    static void AddNote(const PlacedNote& note, const std::vector<float>& samples, size_t first, size_t count,
                        float* buffer);
    // Writes the samples of a distinct note into `out` (zeroed, note.frames long).
    void RenderNote(const DistinctNote& note, float* out) const;

private:

    int sampleRate_;
    std::vector<std::unique_ptr<Instrument>> instruments_;
    std::vector<SequencedNote> notes_;
};

}  // namespace engine
