/*
 * Computes the samples of each instrument from the time since its note began. Hat, bass, pad and
 * lead keep their oscillators, filter and frame counter in a NoteVoice, so a note can be made in
 * blocks: Start returns such a voice, while Render runs a temporary one over the whole buffer and
 * gets the same samples. Kick, snare and pluck are rendered in one go with local state. The output
 * buffer is overwritten, not added to, and note velocity and pan play no part here.
 */
#include "engine/audio/synth/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

void KickDrum::Render(float, float, float* out, size_t frames, float sampleRate) const {
    // A sine whose pitch falls fast from a punch to the body, with a short click on top.
    float phase = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // Falls from 155 Hz at the start towards 45 Hz; after 35 ms it is about 85 Hz.
        const float frequency = 45.0f + 110.0f * std::exp(-t / 0.035f);
        // The phase is summed frame by frame because the pitch moves: the sine of the current
        // frequency times t would sound a different, lower pitch during the fall.
        phase += frequency / sampleRate;
        const float body = std::sin(kTwoPi * phase) * std::exp(-t / 0.16f);
        // A ramp from 0.4 down to 0 over the first 4 ms, added to the body without any oscillator.
        const float click = t < 0.004f ? (1.0f - t / 0.004f) * 0.4f : 0.0f;
        out[i] = 0.95f * body + click;
    }
}

void SnareDrum::Render(float, float, float* out, size_t frames, float sampleRate) const {
    // The noise, filter and tone are built anew for each hit, so nothing carries over from the
    // last one and this const method stays free of shared state.
    NoiseSource noise(seed_);
    StateVariableFilter band;
    band.SetCutoff(2200.0f, sampleRate, 0.8f);
    Oscillator tone;
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float rattle = band.Process(noise.Next()).band * std::exp(-t / 0.075f);
        // The drum's tone slides from 185 Hz to 160 Hz in the first 50 ms and then stays there,
        // while its level falls with the same 50 ms constant. The rattle outlasts it at 75 ms.
        const float body =
            tone.Sine(185.0f - 25.0f * std::min(t / 0.05f, 1.0f), sampleRate) * std::exp(-t / 0.05f);
        out[i] = 0.8f * rattle + 0.45f * body;
    }
}

namespace {
// High-passed noise under an exponential fall. The decay alone sets closed hat, open hat and crash
// apart, and the note's pitch and held length are not used.
class HiHatVoice final : public NoteVoice {
public:
    HiHatVoice(uint32_t seed, float decay, float sampleRate) : noise_(seed), decay_(decay), rate_(sampleRate) {
        high_.SetCutoff(7000.0f, sampleRate, 0.9f);
    }
    void Next(float* out, size_t frames) override {
        // The frame counter i_ lives on between calls while n restarts at 0, so time runs on from
        // block to block.
        for (size_t n = 0; n < frames; ++n, ++i_) {
            const float t = static_cast<float>(i_) / rate_;
            // Fades in over 0.8 ms, about 38 frames at 48000 Hz, so the noise does not start with
            // a jump.
            const float attack = std::min(t / 0.0008f, 1.0f);
            out[n] = 0.5f * high_.Process(noise_.Next()).high * attack * std::exp(-t / decay_);
        }
    }

private:
    NoiseSource noise_;
    StateVariableFilter high_;
    float decay_;
    float rate_;
    size_t i_ = 0;
};
}  // namespace

void HiHat::Render(float, float, float* out, size_t frames, float sampleRate) const {
    HiHatVoice(seed_, decay_, sampleRate).Next(out, frames);
}

std::unique_ptr<NoteVoice> HiHat::Start(float, float, float sampleRate) const {
    return std::make_unique<HiHatVoice>(seed_, decay_, sampleRate);
}

namespace {
class BassVoice final : public NoteVoice {
public:
    // The cutoff scales with the note, so low and high notes keep a like tone: brightness 0.5
    // gives 3.5 times the note's frequency. Its initialiser reads frequency_, which therefore has
    // to stay declared before baseCutoff_.
    BassVoice(float brightness, float midiNote, float held, float sampleRate)
        : frequency_(NoteFrequency(midiNote)),
          baseCutoff_(frequency_ * (1.5f + 4.0f * brightness)),
          held_(held),
          rate_(sampleRate) {}
    void Next(float* out, size_t frames) override {
        for (size_t n = 0; n < frames; ++n, ++i_) {
            // The filter opens at each note and settles: the pluck that makes a bass line speak. It
            // moves every 32 frames.
            if (i_ % 32 == 0) {
                // Testing i_ rather than n keeps the filter's moves on the same frames whatever
                // the block size, which is what makes Start match Render. Frame 0 passes the test,
                // so the cutoff is set before the first sample. It opens at 4 times the base and
                // is near 2.1 times after 80 ms.
                const float t = static_cast<float>(i_) / rate_;
                filter_.SetCutoff(baseCutoff_ * (1.0f + 3.0f * std::exp(-t / 0.08f)), rate_, 1.1f);
            }
            const float ti = static_cast<float>(i_) / rate_;
            const float raw = 0.6f * saw_.Saw(frequency_, rate_) + 0.5f * sub_.Sine(frequency_, rate_);
            out[n] = filter_.Low(raw) * kAmp.At(ti, held_);
        }
    }

private:
    static constexpr AdsrEnvelope kAmp{0.004f, 0.12f, 0.75f, 0.06f};
    float frequency_;
    float baseCutoff_;
    float held_;
    float rate_;
    Oscillator saw_, sub_;
    StateVariableFilter filter_;
    size_t i_ = 0;
};

class PadVoice final : public NoteVoice {
public:
    PadVoice(float brightness, float midiNote, float held, float sampleRate)
        : frequency_(NoteFrequency(midiNote)), held_(held), rate_(sampleRate), a_(0.0f), b_(0.31f), c_(0.67f) {
        // The cutoff stays put for the whole note, so it is set once here. A 440 Hz note at
        // brightness 0.5 gets 1980 Hz; high notes stop at 6000 Hz.
        filter_.SetCutoff(std::min(frequency_ * (2.0f + 5.0f * brightness), 6000.0f), sampleRate, 0.7f);
    }
    void Next(float* out, size_t frames) override {
        for (size_t n = 0; n < frames; ++n, ++i_) {
            const float t = static_cast<float>(i_) / rate_;
            // One saw is tuned above the note and one equally far below, so the chord stays
            // centred on its pitch. At 440 Hz they run at about 441.8 and 438.2 Hz, beating slowly
            // against the middle one.
            const float raw = a_.Saw(frequency_, rate_) + b_.Saw(frequency_ * detune_, rate_) +
                              c_.Saw(frequency_ / detune_, rate_);
            out[n] = filter_.Low(raw) * (0.3f * kAmp.At(t, held_));
        }
    }

private:
    static constexpr AdsrEnvelope kAmp{0.25f, 0.4f, 0.8f, 0.8f};
    float frequency_;
    float held_;
    float rate_;
    // Seven cents as a frequency ratio, about 1.00405.
    float detune_ = std::exp2(7.0f / 1200.0f);
    Oscillator a_, b_, c_;
    StateVariableFilter filter_;
    size_t i_ = 0;
};

class LeadVoice final : public NoteVoice {
public:
    LeadVoice(MusicLead voice, float midiNote, float held, float sampleRate)
        : voice_(voice), frequency_(NoteFrequency(midiNote)), held_(held), rate_(sampleRate) {
        // Only the square and saw leads pass through this filter; triangle and bell go out
        // unfiltered.
        filter_.SetCutoff(std::min(frequency_ * 6.0f, 9000.0f), sampleRate, 0.8f);
    }
    void Next(float* out, size_t frames) override {
        for (size_t n = 0; n < frames; ++n, ++i_) {
            const float t = static_cast<float>(i_) / rate_;
            // Vibrato fades in on held notes only.
            const float depth = 0.004f * std::min(std::max(t - 0.15f, 0.0f) / 0.3f, 1.0f);
            const float f = frequency_ * (1.0f + depth * vibrato_.Sine(5.5f, rate_));
            float s = 0.0f;
            switch (voice_) {
                case MusicLead::Square:
                    s = filter_.Low(carrier_.Square(f, rate_, 0.5f)) * 0.5f * kAmp.At(t, held_);
                    break;
                case MusicLead::Saw:
                    s = filter_.Low(carrier_.Saw(f, rate_)) * 0.45f * kAmp.At(t, held_);
                    break;
                case MusicLead::Triangle:
                    s = carrier_.Triangle(f, rate_) * 0.6f * kAmp.At(t, held_);
                    break;
                // The bell rings out by its own envelope and takes no notice of the held length.
                case MusicLead::Bell: {
                    // Two-operator FM at a ratio of 3.5: the inharmonic partials of struck metal.
                    const float level = kBell.At(t);
                    // The modulation shrinks with the level, so the bell starts bright and turns
                    // into a purer tone as it fades.
                    const float mod = modulator_.Sine(f * 3.5f, rate_) * 2.2f * level;
                    const float phase = carrier_.phase();
                    // Called only to advance the carrier's phase; the result is dropped because
                    // the sine below adds the modulation to the phase read before. Without this
                    // call the phase would stand still.
                    carrier_.Sine(f, rate_);
                    s = std::sin(kTwoPi * phase + mod) * 0.45f * level;
                    break;
                }
            }
            out[n] = s;
        }
    }

private:
    static constexpr AdsrEnvelope kAmp{0.008f, 0.15f, 0.65f, 0.15f};
    static constexpr PercussiveEnvelope kBell{0.002f, 0.35f};
    MusicLead voice_;
    float frequency_;
    float held_;
    float rate_;
    Oscillator carrier_, modulator_, vibrato_;
    StateVariableFilter filter_;
    size_t i_ = 0;
};
}  // namespace

void BassSynth::Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const {
    BassVoice(brightness_, midiNote, held, sampleRate).Next(out, frames);
}

std::unique_ptr<NoteVoice> BassSynth::Start(float midiNote, float held, float sampleRate) const {
    return std::make_unique<BassVoice>(brightness_, midiNote, held, sampleRate);
}

void PadSynth::Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const {
    PadVoice(brightness_, midiNote, held, sampleRate).Next(out, frames);
}

std::unique_ptr<NoteVoice> PadSynth::Start(float midiNote, float held, float sampleRate) const {
    return std::make_unique<PadVoice>(brightness_, midiNote, held, sampleRate);
}

void LeadSynth::Render(float midiNote, float held, float* out, size_t frames, float sampleRate) const {
    LeadVoice(voice_, midiNote, held, sampleRate).Next(out, frames);
}

std::unique_ptr<NoteVoice> LeadSynth::Start(float midiNote, float held, float sampleRate) const {
    return std::make_unique<LeadVoice>(voice_, midiNote, held, sampleRate);
}

// The held length is ignored: a pluck fades by its own envelope from the moment it starts.
void PluckSynth::Render(float midiNote, float, float* out, size_t frames, float sampleRate) const {
    const float frequency = NoteFrequency(midiNote);
    Oscillator saw;
    StateVariableFilter filter;
    const PercussiveEnvelope amp{0.002f, 0.09f};
    // The filter moves once per 32 frames, the level at every frame. At brightness 0.5 the cutoff
    // starts at 7 times the note's frequency and closes towards the note itself.
    for (size_t start = 0; start < frames; start += 32) {
        const float t = static_cast<float>(start) / sampleRate;
        filter.SetCutoff(frequency * (1.0f + (3.0f + 6.0f * brightness_) * std::exp(-t / 0.06f)), sampleRate,
                         1.2f);
        // Cuts the last block short: 100 frames end with a block of 4.
        const size_t end = std::min(frames, start + 32);
        for (size_t i = start; i < end; ++i) {
            const float ti = static_cast<float>(i) / sampleRate;
            out[i] = filter.Low(saw.Saw(frequency, sampleRate)) * 0.4f * amp.At(ti);
        }
    }
}

}  // namespace engine
