#pragma once
// AudioMixer: the group tree every voice is summed through, and its exposed parameters.
//
//     Master            the output
//     ├── SFX           "SoundVolume"  (dB)
//     └── Music         "MusicVolume"  (dB), "MusicLowpass" (cutoff in Hz, a 2-pole low-pass)
//
// Parameters are written on the main thread and read by the mixing thread; each one is a single atomic
// float, so neither side waits and a reader never sees half a write. The mixing side glides towards
// each new value (volumes within a few milliseconds, the cutoff a little slower) so that no change
// clicks.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;
class VoiceTable;

class AudioMixerGroup {
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    // nullptr for Master.
    AudioMixerGroup* parent() const { return parent_; }
    // Position in the mixer's group list; Master is 0.
    int index() const { return index_; }

    // The group's own fader in decibels; -80 and below is silence.
    float volumeDb() const { return volumeDb_.load(std::memory_order_relaxed); }
    void SetVolumeDb(float decibels);
    bool hasLowpass() const { return hasLowpass_; }
    float lowpassCutoff() const { return lowpassHz_.load(std::memory_order_relaxed); }
    void SetLowpassCutoff(float hertz);  // kept within 10 Hz .. kLowpassOpen

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, int index, bool lowpass);

    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    int index_;
    bool hasLowpass_;
    std::atomic<float> volumeDb_{0.0f};
    std::atomic<float> lowpassHz_;
};

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;
    // The cutoff of a low-pass that is wide open.
    static constexpr float kLowpassOpen = 22000.0f;
    // Frames mixed per internal block; Process splits longer requests.
    static constexpr size_t kBlockFrames = 256;

    explicit AudioMixer(int sampleRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // "Master", "SFX" or "Music"; nullptr for any other name.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerGroup& master() const { return *groups_[0]; }
    size_t groupCount() const { return groups_.size(); }
    AudioMixerGroup& group(size_t index) const { return *groups_.at(index); }

    // Exposed parameters by name; false (and nothing written or read) for an unknown name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& out) const;
    // Sets every exposed parameter back to its default (0 dB, the low-pass wide open).
    void ResetParameters();

    int sampleRate() const { return sampleRate_; }

    // Engine internals, called on the mixing side only: mixes every sounding voice through the
    // groups into `interleavedStereo`, `frames` frames.
    void Process(VoiceTable& voices, float* interleavedStereo, size_t frames);

private:
    struct Parameter;
    struct GroupState;
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent, bool lowpass);
    const Parameter* FindParameter(std::string_view name) const;
    void ProcessBlock(VoiceTable& voices, float* out, size_t frames);

    int sampleRate_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
    // Mixing-side state, one per group: its sum buffer, its smoothed fader and its filter.
    std::vector<std::unique_ptr<GroupState>> states_;
};

}  // namespace engine
