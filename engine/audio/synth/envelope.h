#pragma once
// Amplitude envelopes evaluated at a time since the note began.
#include <algorithm>
#include <cmath>

namespace engine {

// Attack, decay to a sustain level, release after the note's held length. Times in seconds.
struct AdsrEnvelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // The level at `t` seconds after the note began for a note held `held` seconds.
    float At(float t, float held) const {
        if (t < 0.0f) return 0.0f;
        if (t >= held) {
            const float released = t - held;
            if (released >= release) return 0.0f;
            return HeldLevel(held) * (1.0f - released / std::max(release, 1e-6f));
        }
        return HeldLevel(t);
    }
    // Seconds after which a note held `held` seconds is silent.
    float Length(float held) const { return held + release; }

private:
    float HeldLevel(float t) const {
        if (t < attack) return t / std::max(attack, 1e-6f);
        const float d = t - attack;
        if (d < decay) return 1.0f + (sustain - 1.0f) * (d / std::max(decay, 1e-6f));
        return sustain;
    }
};

// A quick attack then an exponential fall: plucks, bells, drums. `decay` is the time to fall to 1/e.
struct PercussiveEnvelope {
    float attack = 0.002f;
    float decay = 0.2f;

    float At(float t) const {
        if (t < 0.0f) return 0.0f;
        if (t < attack) return t / std::max(attack, 1e-6f);
        return std::exp(-(t - attack) / std::max(decay, 1e-6f));
    }
    // Seconds until the level is below about -60 dB.
    float Length() const { return attack + 6.9f * decay; }
};

}  // namespace engine
