#pragma once
// AudioClip: immutable PCM made by our own generators at load time (float samples, interleaved when
// stereo). Clips are shared by reference: sources and playing voices keep them alive, so a clip can be
// dropped from every table while it still sounds.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // ArgumentError for a sample rate <= 0, channels other than 1 or 2, a sample count that is not a
    // whole number of frames, or a sample that is not finite.
    static AudioClipRef Create(std::string name, int sampleRate, int channels,
                               std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }
    // Sample of `channel` at `frame`; 0 outside the clip.
    float Sample(size_t frame, int channel) const {
        return frame < frames_
                   ? samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)]
                   : 0.0f;
    }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    size_t frames_;
    std::vector<float> samples_;
};

}  // namespace engine
