#include "engine/audio/audio_clip.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(samples.size() / static_cast<size_t>(channels)),
      samples_(std::move(samples)) {}

AudioClipRef AudioClip::Create(std::string name, int sampleRate, int channels,
                               std::vector<float> interleaved) {
    if (sampleRate <= 0)
        throw ArgumentError(fmt::format("clip '{}': sample rate {} is not positive", name, sampleRate));
    if (channels != 1 && channels != 2)
        throw ArgumentError(fmt::format("clip '{}': {} channels; clips are mono or stereo", name, channels));
    if (interleaved.size() % static_cast<size_t>(channels) != 0) {
        throw ArgumentError(fmt::format("clip '{}': {} samples are not a whole number of {}-channel frames",
                                        name, interleaved.size(), channels));
    }
    for (size_t i = 0; i < interleaved.size(); ++i) {
        if (!std::isfinite(interleaved[i]))
            throw ArgumentError(fmt::format("clip '{}': sample {} is not finite", name, i));
    }
    return AudioClipRef(new AudioClip(std::move(name), sampleRate, channels, std::move(interleaved)));
}

}  // namespace engine
