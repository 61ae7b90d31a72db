#include "engine/audio/audio_clip.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/audio_stream.h"
#include "engine/core/errors.h"

namespace engine {

namespace {
void CheckLayout(const std::string& name, int sampleRate, int channels, size_t samples) {
    if (sampleRate <= 0)
        throw ArgumentError(fmt::format("clip '{}': sample rate {} is not positive", name, sampleRate));
    if (channels != 1 && channels != 2)
        throw ArgumentError(fmt::format("clip '{}': {} channels; clips are mono or stereo", name, channels));
    if (samples % static_cast<size_t>(channels) != 0) {
        throw ArgumentError(fmt::format("clip '{}': {} samples are not a whole number of {}-channel frames",
                                        name, samples, channels));
    }
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames, std::vector<int16_t> pcm,
                     std::shared_ptr<AudioStream> stream)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      pcm_(std::move(pcm)),
      stream_(std::move(stream)) {}

AudioClipRef AudioClip::Create(std::string name, int sampleRate, int channels,
                               const std::vector<float>& interleaved) {
    CheckLayout(name, sampleRate, channels, interleaved.size());
    std::vector<int16_t> pcm(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        if (!std::isfinite(interleaved[i]))
            throw ArgumentError(fmt::format("clip '{}': sample {} is not finite", name, i));
        pcm[i] = ToPcm16(interleaved[i]);
    }
    return CreatePcm16(std::move(name), sampleRate, channels, std::move(pcm));
}

AudioClipRef AudioClip::CreatePcm16(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> interleaved) {
    CheckLayout(name, sampleRate, channels, interleaved.size());
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    interleaved.shrink_to_fit();
    return AudioClipRef(new AudioClip(std::move(name), sampleRate, channels, frames, std::move(interleaved)));
}

AudioClipRef AudioClip::CreateSilent(std::string name, int sampleRate, int channels, size_t frames) {
    CheckLayout(name, sampleRate, channels, 0);
    return AudioClipRef(new AudioClip(std::move(name), sampleRate, channels, frames, {}));
}

AudioClipRef AudioClip::CreateStreamed(std::string name, int sampleRate, std::shared_ptr<AudioStream> stream) {
    if (!stream) throw NullReferenceError(fmt::format("clip '{}': no stream", name));
    CheckLayout(name, sampleRate, stream->channels(), 0);
    const int channels = stream->channels();
    const size_t frames = stream->frames();
    return AudioClipRef(new AudioClip(std::move(name), sampleRate, channels, frames, {}, std::move(stream)));
}

std::vector<float> AudioClip::ToFloat() const {
    std::vector<float> out(pcm_.size());
    for (size_t i = 0; i < pcm_.size(); ++i) out[i] = FromPcm16(pcm_[i]);
    return out;
}

}  // namespace engine
