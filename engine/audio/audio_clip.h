#pragma once
// AudioClip: immutable PCM made by our own generators at load time. Samples are kept as signed 16-bit
// integers (interleaved when stereo): a minute and a half of stereo music is 17 MB instead of 35 MB as
// floats, and the ear cannot tell the difference at our levels. Generators work in float and hand their
// buffers over; they are clamped to [-1, 1] and rounded here. Readers see floats again.
//
// A silent clip has a length but stores no samples: it stands in for sound nobody will hear (a run
// without an audio device), so that everything that waits for the clip to end behaves the same.
//
// A streamed clip has a length and an AudioStream instead of samples: a worker renders them a few
// seconds ahead of the voice that plays the clip (audio_stream.h), for sound too long to hold whole.
// It plays once, on one voice; the clip keeps the stream, and its worker, alive.
//
// Clips are shared by reference: sources and playing voices keep them alive, so a clip can be dropped
// from every table while it still sounds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioStream;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // One unit of the signal is 2^15 steps, so that halves, quarters and so on are kept exactly; full
    // scale upwards stops a step short.
    static constexpr float kPcmScale = 32768.0f;

    // ArgumentError for a sample rate <= 0, channels other than 1 or 2, a sample count that is not a
    // whole number of frames, or a sample that is not finite.
    static AudioClipRef Create(std::string name, int sampleRate, int channels,
                               const std::vector<float>& interleaved);
    // The same checks, for samples already in 16-bit form.
    static AudioClipRef CreatePcm16(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> interleaved);
    // `frames` of silence that cost no memory.
    static AudioClipRef CreateSilent(std::string name, int sampleRate, int channels, size_t frames);
    // The stream's frames and channels. NullReferenceError without a stream; ArgumentError for a
    // sample rate <= 0.
    static AudioClipRef CreateStreamed(std::string name, int sampleRate, std::shared_ptr<AudioStream> stream);

    // A float sample in 16-bit form: rounded to the nearest step, clamped to the range.
    static int16_t ToPcm16(float sample) {
        const long step = std::lround(std::clamp(sample, -1.0f, 1.0f) * kPcmScale);
        return static_cast<int16_t>(std::min(step, 32767L));
    }
    static float FromPcm16(int16_t sample) { return static_cast<float>(sample) * (1.0f / kPcmScale); }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
    // No samples and no stream.
    bool silent() const { return pcm_.empty() && !stream_; }
    // The stream of a streamed clip, or null.
    AudioStream* stream() const { return stream_.get(); }
    // The stored samples, interleaved; empty for a silent or streamed clip.
    const std::vector<int16_t>& pcm() const { return pcm_; }
    // Bytes the samples take.
    size_t sampleBytes() const { return pcm_.size() * sizeof(int16_t); }
    // Every sample as float, interleaved (a copy: for tools and tests, not for the mixer).
    std::vector<float> ToFloat() const;
    // Sample of `channel` at `frame`; 0 outside the clip, and for a streamed clip.
    float Sample(size_t frame, int channel) const {
        if (frame >= frames_ || pcm_.empty()) return 0.0f;
        return FromPcm16(pcm_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)]);
    }

private:
    AudioClip(std::string name, int sampleRate, int channels, size_t frames, std::vector<int16_t> pcm,
              std::shared_ptr<AudioStream> stream = nullptr);

    std::string name_;
    int sampleRate_;
    int channels_;
    size_t frames_;
    std::vector<int16_t> pcm_;
    std::shared_ptr<AudioStream> stream_;
};

}  // namespace engine
