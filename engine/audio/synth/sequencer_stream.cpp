/*
 * Renders a laid-out track forward in blocks while holding few samples. The constructor fixes the
 * layout and decides for each distinct note whether it plays through voices or from a whole
 * rendering. Render walks the placements in their added order, sending voiced ones to AddVoice and
 * the others to Sequencer::AddNote, then calls Forget to drop whole renderings that are finished
 * or over the allowance. The position left by one call bounds where the next may begin, until
 * Rewind resets it.
 */
#include "engine/audio/synth/sequencer_stream.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"

namespace engine {

SequencerStream::SequencerStream(const Sequencer& sequencer, size_t frames, size_t keepFrames)
    : sequencer_(sequencer),
      layout_(sequencer.Lay(frames)),
      notes_(layout_.distinct.size()),
      voiced_(layout_.distinct.size(), false),
      sounding_(layout_.placed.size()),
      frames_(frames),
      keepFrames_(keepFrames) {
    for (const Sequencer::PlacedNote& placed : layout_.placed) notes_[placed.distinct].begins.push_back(placed.begin);
    // Placements come in the order the notes were added, not in time order, and Forget steps
    // through the begins from the earliest on.
    for (Note& note : notes_) std::sort(note.begins.begin(), note.begins.end());
    const auto rate = static_cast<float>(sequencer.sampleRate());
    for (size_t i = 0; i < layout_.distinct.size(); ++i) {
        const Sequencer::DistinctNote& note = layout_.distinct[i];
        // This voice is made just to learn whether the instrument offers one, and is discarded at
        // once. AddVoice starts the real ones, one per occurrence.
        voiced_[i] = note.frames > kVoiceFrames && note.instrument->Start(note.midiNote, note.heldSeconds, rate);
    }
}

void SequencerStream::Rewind() {
    position_ = 0;
    for (Note& note : notes_) note.next = 0;
    // Voices run forward, so half-played ones are discarded and start afresh when reached again.
    // Whole renderings stay valid.
    for (Sounding& sounding : sounding_) sounding = Sounding{};
}

void SequencerStream::AddVoice(size_t index, size_t first, size_t count, float* out) {
    const Sequencer::PlacedNote& placed = layout_.placed[index];
    const Sequencer::DistinctNote& note = layout_.distinct[placed.distinct];
    Sounding& sounding = sounding_[index];
    if (!sounding.voice) {
        sounding.voice =
            note.instrument->Start(note.midiNote, note.heldSeconds, static_cast<float>(sequencer_.sampleRate()));
        sounding.done = 0;
    }
    const size_t from = std::max(placed.begin, first);
    const size_t to = std::min(placed.begin + note.frames, first + count);
    if (scratch_.size() < count) scratch_.resize(count);
    // After a skip the voice catches up through what nobody heard.
    while (sounding.done < from - placed.begin) {
        // A note begun at 1000 and first met in a block at 5000 has 4000 frames to discard, in
        // pieces no longer than the scratch buffer.
        const size_t step = std::min(count, from - placed.begin - sounding.done);
        sounding.voice->Next(scratch_.data(), step);
        sounding.done += step;
    }
    sounding.voice->Next(scratch_.data(), to - from);
    sounding.done += to - from;
    float* target = out + 2 * (from - first);
    for (size_t i = 0; i < to - from; ++i) {
        target[2 * i] += scratch_[i] * placed.left;
        target[2 * i + 1] += scratch_[i] * placed.right;
    }
    // The voice is freed with its last frame; blocks go forward, so this occurrence is not met
    // again before a Rewind.
    if (sounding.done == note.frames) sounding.voice.reset();
}

void SequencerStream::Drop(Note& note) {
    held_ -= note.samples.size();
    // Assigning a new vector gives the memory back, which clear() would not do.
    note.samples = std::vector<float>();
}

void SequencerStream::Render(size_t first, float* out, size_t count) {
    if (first < position_ || first + count > frames_) {
        throw ArgumentError(fmt::format("SequencerStream.Render: frames {}..{} of a track of {} after frame {}",
                                        first, first + count, frames_, position_));
    }
    std::fill(out, out + 2 * count, 0.0f);
    for (size_t index = 0; index < layout_.placed.size(); ++index) {
        const Sequencer::PlacedNote& placed = layout_.placed[index];
        const Sequencer::DistinctNote& distinct = layout_.distinct[placed.distinct];
        if (placed.begin >= first + count || placed.begin + distinct.frames <= first) continue;
        if (voiced_[placed.distinct]) {
            AddVoice(index, first, count, out);
            continue;
        }
        Note& note = notes_[placed.distinct];
        if (note.samples.empty()) {
            note.samples.assign(distinct.frames, 0.0f);
            sequencer_.RenderNote(distinct, note.samples.data());
            held_ += distinct.frames;
            // The peak is taken before Forget runs, so it includes notes dropped at the end of
            // this same block.
            peakHeld_ = std::max(peakHeld_, held_);
            ++renders_;
        }
        Sequencer::AddNote(placed, note.samples, first, count, out);
    }
    position_ = first + count;
    Forget(position_);
}

void SequencerStream::Forget(size_t blockEnd) {
    // Occurrences of a note all last as long, so they end in the order they begin.
    idle_.clear();
    for (size_t i = 0; i < notes_.size(); ++i) {
        Note& note = notes_[i];
        const size_t length = layout_.distinct[i].frames;
        while (note.next < note.begins.size() && note.begins[note.next] + length <= blockEnd) ++note.next;
        if (note.samples.empty()) continue;
        if (note.next == note.begins.size()) {
            // Begins are kept across the drop, so after a Rewind the note is simply rendered
            // again.
            Drop(note);  // never heard again
        } else if (note.begins[note.next] >= blockEnd) {
            // A note that began before the block's end is still sounding, so it is neither listed
            // here nor counted against the allowance.
            idle_.emplace_back(note.begins[note.next], i);
        }
    }
    // Over the allowance, the idle notes needed last go first.
    std::sort(idle_.begin(), idle_.end());
    size_t idleFrames = 0;
    for (const auto& [begin, i] : idle_) {
        const size_t length = notes_[i].samples.size();
        // With 48000 frames allowed, idle notes of 30000 and 24000 frames keep the first and drop
        // the second; a shorter one further on may still fit.
        if (idleFrames + length <= keepFrames_) {
            idleFrames += length;
        } else {
            Drop(notes_[i]);
        }
    }
}

}  // namespace engine
