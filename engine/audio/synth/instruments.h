#pragma once
// The instruments of the generated music: drums, bass, pad, lead and pluck. The ones whose notes can
// last seconds (hats, bass, pad, lead) also play them as voices, with the same samples.
#include <cstdint>
#include <memory>

#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/sequencer.h"

namespace engine {

class KickDrum final : public Instrument {
public:
    float Tail() const override { return 0.45f; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;
};

class SnareDrum final : public Instrument {
public:
    explicit SnareDrum(uint32_t seed) : seed_(seed) {}
    float Tail() const override { return 0.35f; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;

private:
    uint32_t seed_;
};

// Closed hats are short; a long decay makes an open hat or, long enough, a crash.
class HiHat final : public Instrument {
public:
    HiHat(uint32_t seed, float decay) : seed_(seed), decay_(decay) {}
    float Tail() const override { return 7.0f * decay_; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;
    std::unique_ptr<NoteVoice> Start(float midiNote, float held, float sampleRate) const override;

private:
    uint32_t seed_;
    float decay_;
};

class BassSynth final : public Instrument {
public:
    explicit BassSynth(float brightness) : brightness_(brightness) {}
    float Tail() const override { return 0.08f; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;
    std::unique_ptr<NoteVoice> Start(float midiNote, float held, float sampleRate) const override;

private:
    float brightness_;
};

// Three detuned saws under a slow filter: sustained chords.
class PadSynth final : public Instrument {
public:
    explicit PadSynth(float brightness) : brightness_(brightness) {}
    float Tail() const override { return 0.9f; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;
    std::unique_ptr<NoteVoice> Start(float midiNote, float held, float sampleRate) const override;

private:
    float brightness_;
};

class LeadSynth final : public Instrument {
public:
    explicit LeadSynth(MusicLead voice) : voice_(voice) {}
    float Tail() const override { return voice_ == MusicLead::Bell ? 1.2f : 0.18f; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;
    std::unique_ptr<NoteVoice> Start(float midiNote, float held, float sampleRate) const override;

private:
    MusicLead voice_;
};

// A short plucked saw whose filter closes as it decays: arpeggios.
class PluckSynth final : public Instrument {
public:
    explicit PluckSynth(float brightness) : brightness_(brightness) {}
    float Tail() const override { return 0.35f; }
    void Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const override;

private:
    float brightness_;
};

}  // namespace engine
