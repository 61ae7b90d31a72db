/*
 * Turns a list of timed notes into interleaved stereo samples. Lay first splits the notes into
 * distinct sounds and placements, each a start frame with two gains. RenderBlocks renders every
 * distinct sound once in mono, then walks the track in blocks while AddNote mixes in the part of
 * each placement that falls inside. Render is that walk in a single pass, copied into one buffer.
 */
#include "engine/audio/synth/sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/core/errors.h"

namespace engine {

int Sequencer::AddInstrument(std::unique_ptr<Instrument> instrument) {
    if (!instrument) throw NullReferenceError("Sequencer.AddInstrument: no instrument");
    instruments_.push_back(std::move(instrument));
    return static_cast<int>(instruments_.size()) - 1;
}

size_t Sequencer::Layout::distinctFrames() const {
    size_t frames = 0;
    for (const DistinctNote& note : distinct) frames += note.frames;
    return frames;
}

Sequencer::Layout Sequencer::Lay(size_t frames) const {
    const auto rate = static_cast<float>(sampleRate_);
    // Pitch to the cent and length to the frame: notes equal at that grain sound the same.
    using Key = std::tuple<int, int, size_t>;
    std::map<Key, uint32_t> keys;
    Layout layout;
    layout.placed.reserve(notes_.size());
    for (const SequencedNote& note : notes_) {
        if (note.instrument < 0 || static_cast<size_t>(note.instrument) >= instruments_.size())
            throw IndexError("Sequencer.Render: a note names an instrument that was never added");
        const Instrument& instrument = *instruments_[static_cast<size_t>(note.instrument)];
        // Adding 0.5 before the cast rounds to the nearest frame: 0.1 s at 48 kHz gives 4800. A
        // negative length counts as zero, which leaves just the tail.
        const auto heldFrames = static_cast<size_t>(std::max(0.0f, note.held) * rate + 0.5f);
        // Pitches 60.004 and 60 both become 6000 and share one rendering, made at the pitch of
        // whichever came first.
        const Key key{note.instrument, static_cast<int>(std::lround(note.midiNote * 100.0f)), heldFrames};
        auto found = keys.find(key);
        if (found == keys.end()) {
            const auto total = heldFrames + static_cast<size_t>(instrument.Tail() * rate);
            layout.distinct.push_back({&instrument, note.midiNote, static_cast<float>(heldFrames) / rate, total});
            found = keys.emplace(key, static_cast<uint32_t>(layout.distinct.size() - 1)).first;
        }
        // Constant-power pan.
        const float angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
        // Start times stay in double, since a float could not tell single frames apart late in a
        // long track.
        const auto begin = static_cast<size_t>(std::max(0.0, note.start) * sampleRate_ + 0.5);
        // The distinct note was entered above, so it can exist without any placement.
        if (begin >= frames) continue;
        // A centred note has an angle of a quarter pi, so each side gets about 0.707 of the
        // velocity.
        layout.placed.push_back(
            {found->second, begin, std::cos(angle) * note.velocity, std::sin(angle) * note.velocity});
    }
    return layout;
}

void Sequencer::RenderNote(const DistinctNote& note, float* out) const {
    note.instrument->Render(note.midiNote, note.heldSeconds, out, note.frames, static_cast<float>(sampleRate_));
}

void Sequencer::AddNote(const PlacedNote& note, const std::vector<float>& samples, size_t first, size_t count,
                        float* buffer) {
    const size_t end = note.begin + samples.size();
    if (note.begin >= first + count || end <= first) return;
    const size_t from = std::max(note.begin, first);
    const size_t to = std::min(end, first + count);
    // A note beginning at 4000 in a block that starts at 4096 is read from its sample 96 and added
    // from the block's frame 0.
    const float* source = samples.data() + (from - note.begin);
    float* target = buffer + 2 * (from - first);
    for (size_t i = 0; i < to - from; ++i) {
        target[2 * i] += source[i] * note.left;
        target[2 * i + 1] += source[i] * note.right;
    }
}

void Sequencer::RenderBlocks(size_t frames, size_t blockFrames, int passes, const BlockSink& block) const {
    if (blockFrames == 0) throw ArgumentError("Sequencer.RenderBlocks: blocks of no frames");
    const Layout layout = Lay(frames);
    std::vector<std::vector<float>> rendered;
    rendered.reserve(layout.distinct.size());
    for (const DistinctNote& note : layout.distinct) {
        rendered.emplace_back(note.frames, 0.0f);
        RenderNote(note, rendered.back().data());
    }

    // Notes are added in the order they were given, so every sample sums exactly as in one buffer.
    std::vector<float> buffer(2 * std::min(blockFrames, frames));
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t first = 0; first < frames; first += blockFrames) {
            // The last block may be shorter: 10000 frames in blocks of 4096 come out as 4096, 4096
            // and 1808.
            const size_t count = std::min(blockFrames, frames - first);
            // AddNote accumulates, so what the previous block left has to be cleared first.
            std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(2 * count), 0.0f);
            for (const PlacedNote& note : layout.placed)
                AddNote(note, rendered[note.distinct], first, count, buffer.data());
            block(pass, first, buffer.data(), count);
        }
    }
}

std::vector<float> Sequencer::Render(size_t frames) const {
    std::vector<float> out(2 * frames, 0.0f);
    RenderBlocks(frames, 4096, 1,
                 [&](int, size_t first, const float* samples, size_t count) {
                     std::copy(samples, samples + 2 * count, out.begin() + static_cast<std::ptrdiff_t>(2 * first));
                 });
    return out;
}

}  // namespace engine
