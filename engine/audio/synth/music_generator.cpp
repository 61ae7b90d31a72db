#include "engine/audio/synth/music_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/music_composer.h"
#include "engine/audio/synth/sequencer.h"

namespace engine {

namespace {
constexpr int kSampleRate = 48000;
constexpr float kPeak = 0.8f;
constexpr double kEndFadeSeconds = 0.05;
}  // namespace

AudioClipRef GenerateMusicTrack(const MusicStyle& style) {
    style.Validate();
    Sequencer sequencer(kSampleRate);
    MusicComposer composer(style, sequencer);
    const double seconds = composer.Compose();
    const auto frames = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> samples = sequencer.Render(frames);

    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    const float gain = peak > 0.0f ? kPeak / peak : 1.0f;
    const auto fade = static_cast<size_t>(kEndFadeSeconds * kSampleRate);
    for (size_t f = 0; f < frames; ++f) {
        float g = gain;
        // Whatever still rings at the very end goes to zero, so the next track starts from silence.
        if (f + fade > frames) g *= static_cast<float>(frames - f) / static_cast<float>(fade);
        samples[2 * f] *= g;
        samples[2 * f + 1] *= g;
    }
    return AudioClip::Create(style.name.empty() ? "Music" : style.name, kSampleRate, 2, std::move(samples));
}

}  // namespace engine
