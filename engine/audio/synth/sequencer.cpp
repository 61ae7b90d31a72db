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

std::vector<float> Sequencer::Render(size_t frames) const {
    std::vector<float> out(2 * frames, 0.0f);
    const auto rate = static_cast<float>(sampleRate_);
    // Pitch to the cent and length to the frame: notes equal at that grain sound the same.
    using Key = std::tuple<int, int, size_t>;
    std::map<Key, std::vector<float>> rendered;
    for (const SequencedNote& note : notes_) {
        if (note.instrument < 0 || static_cast<size_t>(note.instrument) >= instruments_.size())
            throw IndexError("Sequencer.Render: a note names an instrument that was never added");
        const Instrument& instrument = *instruments_[static_cast<size_t>(note.instrument)];
        const auto heldFrames = static_cast<size_t>(std::max(0.0f, note.held) * rate + 0.5f);
        const Key key{note.instrument, static_cast<int>(std::lround(note.midiNote * 100.0f)), heldFrames};
        auto found = rendered.find(key);
        if (found == rendered.end()) {
            const auto total = heldFrames + static_cast<size_t>(instrument.Tail() * rate);
            std::vector<float> samples(total, 0.0f);
            instrument.Render(note.midiNote, static_cast<float>(heldFrames) / rate, samples.data(), total,
                              rate);
            found = rendered.emplace(key, std::move(samples)).first;
        }
        const std::vector<float>& samples = found->second;
        // Constant-power pan.
        const float angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
        const float left = std::cos(angle) * note.velocity;
        const float right = std::sin(angle) * note.velocity;
        const auto begin = static_cast<size_t>(std::max(0.0, note.start) * sampleRate_ + 0.5);
        if (begin >= frames) continue;
        const size_t count = std::min(samples.size(), frames - begin);
        float* target = out.data() + 2 * begin;
        for (size_t i = 0; i < count; ++i) {
            target[2 * i] += samples[i] * left;
            target[2 * i + 1] += samples[i] * right;
        }
    }
    return out;
}

}  // namespace engine
