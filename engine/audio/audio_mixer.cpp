#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/synth/filters.h"
#include "engine/audio/voice_table.h"

namespace engine {

static_assert(std::atomic<float>::is_always_lock_free, "mixer parameters must cross threads without locks");

namespace {
constexpr float kMinCutoff = 10.0f;
constexpr float kMaxDb = 20.0f;
// The cutoff glides in steps of this many frames, towards its target with this time constant.
constexpr size_t kCutoffStepFrames = 16;
constexpr float kCutoffGlideSeconds = 0.015f;

float DbToGain(float decibels) {
    if (decibels <= AudioMixer::kSilentDb) return 0.0f;
    if (decibels == 0.0f) return 1.0f;
    return std::pow(10.0f, decibels / 20.0f);
}
}  // namespace

// ---- groups ----

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, int index,
                                 bool lowpass)
    : mixer_(&mixer),
      name_(std::move(name)),
      parent_(parent),
      index_(index),
      hasLowpass_(lowpass),
      lowpassHz_(AudioMixer::kLowpassOpen) {}

void AudioMixerGroup::SetVolumeDb(float decibels) {
    if (std::isnan(decibels)) decibels = AudioMixer::kSilentDb;
    volumeDb_.store(std::clamp(decibels, AudioMixer::kSilentDb, kMaxDb), std::memory_order_relaxed);
}

void AudioMixerGroup::SetLowpassCutoff(float hertz) {
    if (std::isnan(hertz)) hertz = AudioMixer::kLowpassOpen;
    lowpassHz_.store(std::clamp(hertz, kMinCutoff, AudioMixer::kLowpassOpen), std::memory_order_relaxed);
}

// ---- mixer ----

struct AudioMixer::Parameter {
    enum class Kind { Volume, Lowpass };
    std::string name;
    AudioMixerGroup* group;
    Kind kind;
};

struct AudioMixer::GroupState {
    std::array<float, 2 * kBlockFrames> buffer{};
    float gain = 1.0f;
    float cutoff = kLowpassOpen;
    bool bypassed = true;
    StateVariableFilter filter[2];
};

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
    AudioMixerGroup& master = AddGroup("Master", nullptr, false);
    AudioMixerGroup& sfx = AddGroup("SFX", &master, false);
    AudioMixerGroup& music = AddGroup("Music", &master, true);
    parameters_.push_back({"SoundVolume", &sfx, Parameter::Kind::Volume});
    parameters_.push_back({"MusicVolume", &music, Parameter::Kind::Volume});
    parameters_.push_back({"MusicLowpass", &music, Parameter::Kind::Lowpass});
}

AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, bool lowpass) {
    const int index = static_cast<int>(groups_.size());
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(
        new AudioMixerGroup(*this, std::move(name), parent, index, lowpass)));
    auto state = std::make_unique<GroupState>();
    for (auto& filter : state->filter) filter.SetCutoff(kLowpassOpen, static_cast<float>(sampleRate_));
    states_.push_back(std::move(state));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups_) {
        if (group->name() == name) return group.get();
    }
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& parameter : parameters_) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const Parameter* parameter = FindParameter(name);
    if (!parameter) return false;
    if (parameter->kind == Parameter::Kind::Volume) {
        parameter->group->SetVolumeDb(value);
    } else {
        parameter->group->SetLowpassCutoff(value);
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
    const Parameter* parameter = FindParameter(name);
    if (!parameter) return false;
    out = parameter->kind == Parameter::Kind::Volume ? parameter->group->volumeDb()
                                                     : parameter->group->lowpassCutoff();
    return true;
}

void AudioMixer::ResetParameters() {
    for (const auto& group : groups_) {
        group->SetVolumeDb(0.0f);
        group->SetLowpassCutoff(kLowpassOpen);
    }
}

void AudioMixer::Process(VoiceTable& voices, float* interleavedStereo, size_t frames) {
    while (frames > 0) {
        const size_t block = std::min(frames, kBlockFrames);
        ProcessBlock(voices, interleavedStereo, block);
        interleavedStereo += 2 * block;
        frames -= block;
    }
}

namespace {
// Filters a stereo block through the low-pass while its cutoff glides towards `target`.
void ApplyLowpass(float* buffer, size_t frames, float& cutoff, float target, StateVariableFilter* filter,
                  float sampleRate) {
    const float glide =
        1.0f - std::exp(-static_cast<float>(kCutoffStepFrames) / (kCutoffGlideSeconds * sampleRate));
    for (size_t start = 0; start < frames; start += kCutoffStepFrames) {
        if (cutoff != target) {
            // In the log domain, so that a sweep over decades sounds even.
            const float logCutoff = std::log(cutoff);
            const float logTarget = std::log(target);
            const float next = logCutoff + (logTarget - logCutoff) * glide;
            cutoff = std::abs(next - logTarget) < 1e-4f ? target : std::exp(next);
            filter[0].SetCutoff(cutoff, sampleRate);
            filter[1].SetCutoff(cutoff, sampleRate);
        }
        const size_t end = std::min(frames, start + kCutoffStepFrames);
        for (size_t f = start; f < end; ++f) {
            buffer[2 * f] = filter[0].Low(buffer[2 * f]);
            buffer[2 * f + 1] = filter[1].Low(buffer[2 * f + 1]);
        }
    }
}

// Adds `source` into `destination` (or writes it when `destination` is the output) with the gain
// moving linearly from `gain` to `target` over the block.
void ApplyGain(const float* source, float* destination, size_t frames, float& gain, float target, bool add) {
    const float step = (target - gain) / static_cast<float>(frames);
    float g = gain;
    for (size_t f = 0; f < frames; ++f) {
        const float l = source[2 * f] * g;
        const float r = source[2 * f + 1] * g;
        if (add) {
            destination[2 * f] += l;
            destination[2 * f + 1] += r;
        } else {
            destination[2 * f] = l;
            destination[2 * f + 1] = r;
        }
        g += step;
    }
    gain = target;
}
}  // namespace

void AudioMixer::ProcessBlock(VoiceTable& voices, float* out, size_t frames) {
    voices.ConsumeCommands();
    std::array<float*, 8> buffers{};
    const int groupCount = static_cast<int>(std::min(groups_.size(), buffers.size()));
    for (int g = 0; g < groupCount; ++g) {
        buffers[static_cast<size_t>(g)] = states_[static_cast<size_t>(g)]->buffer.data();
        std::memset(buffers[static_cast<size_t>(g)], 0, sizeof(float) * 2 * frames);
    }
    std::array<float, kBlockFrames> scratch;
    voices.MixBlock(buffers.data(), groupCount, frames, sampleRate_, scratch.data());

    const auto rate = static_cast<float>(sampleRate_);
    // Children come after their parents in the list, so walking it backwards sums every group before
    // its parent is passed on.
    for (int g = groupCount - 1; g >= 0; --g) {
        const AudioMixerGroup& group = *groups_[static_cast<size_t>(g)];
        GroupState& state = *states_[static_cast<size_t>(g)];
        if (group.hasLowpass()) {
            const float target = group.lowpassCutoff();
            // A wide-open filter that has settled is left out, so that the group passes unaltered.
            const bool open = state.cutoff == kLowpassOpen && target == kLowpassOpen;
            if (!open) {
                if (state.bypassed) {
                    state.filter[0].Prime(state.buffer[0]);
                    state.filter[1].Prime(state.buffer[1]);
                }
                ApplyLowpass(state.buffer.data(), frames, state.cutoff, target, state.filter, rate);
            }
            state.bypassed = open;
        }
        const float target = DbToGain(group.volumeDb());
        if (group.parent()) {
            ApplyGain(state.buffer.data(),
                      states_[static_cast<size_t>(group.parent()->index())]->buffer.data(), frames,
                      state.gain, target, true);
        } else {
            ApplyGain(state.buffer.data(), out, frames, state.gain, target, false);
        }
    }
}

}  // namespace engine
