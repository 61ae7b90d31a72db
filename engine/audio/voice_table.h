#pragma once
// The voice pool shared by the main thread and the mixing side.
//
// The main thread owns the bookkeeping: which slot is free, who owns a voice, and the clip or
// generator it keeps alive. The mixing side owns playback: position, the fade of a stopping voice.
// Between them:
// - Start and Stop commands go through a lock-free queue. A slot is reused only once the mixing side
//   has reported its voice finished, which it does only after taking every earlier command; so at
//   most three commands per slot are ever in flight (a stop that raced the voice's own end, the next
//   start and its stop) and the queue, four per slot, never fills.
// - Volume, pitch, group and loop are per-slot atomics the owner may change at any time.
// - The mixing side reports the playback position and the generation it finished, also as atomics.
//
// The mixing side is whichever single thread is mixing at the time: the device's callback thread, the
// frame loop in virtual mode, or the caller of Render.
//
// A streamed clip's voice reads the samples its stream's worker has written and plays the rest as
// silence, keeping its time either way; it tells the stream how far it got after each block. Collect
// reports, on the main thread, a stream that fell behind or failed.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_generator.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/spsc_queue.h"
#include "engine/audio/voice_handle.h"
#include "engine/core/object.h"

namespace engine {

// What an owner changes while its voices sound.
struct VoiceControls {
    float volume = 1.0f;
    float pitch = 1.0f;
    int group = 0;  // index in the mixer's group list
};

class VoiceTable {
public:
    static constexpr uint32_t kCapacity = 64;
    // Frames over which a stopped voice fades out instead of being cut, which would click.
    static constexpr int kStopFadeFrames = 96;

    VoiceTable() = default;
    VoiceTable(const VoiceTable&) = delete;
    VoiceTable& operator=(const VoiceTable&) = delete;

    // Main side. Starting returns none (and logs a warning) when every slot is busy.
    VoiceHandle StartClip(AudioClipRef clip, ObjectId owner, const VoiceControls& controls, float scale,
                          bool loop);
    VoiceHandle StartGenerator(std::shared_ptr<AudioGenerator> generator, ObjectId owner,
                               const VoiceControls& controls);
    void Stop(VoiceHandle voice);
    void StopOwnedBy(ObjectId owner);
    void SetControlsOwnedBy(ObjectId owner, const VoiceControls& controls);
    void SetLoop(VoiceHandle voice, bool loop);
    bool IsSounding(VoiceHandle voice) const;
    bool AnySoundingOwnedBy(ObjectId owner) const;
    // Seconds of the clip played so far (0 for a voice that does not sound).
    double PositionSeconds(VoiceHandle voice) const;
    size_t soundingCount() const;
    // Frees the slots whose voices the mixing side has finished, dropping their clips and generators.
    void Collect();

    // Mixing side.
    void ConsumeCommands();
    // Moves every clip voice on by `seconds` without computing a sample.
    void Advance(double seconds);
    // Adds `frames` frames of every sounding voice into the interleaved stereo buffer of its group.
    // `scratch` holds at least `frames` floats.
    void MixBlock(float* const* groupBuffers, int groupCount, size_t frames, int sampleRate, float* scratch);

private:
    enum class CommandKind : uint8_t { Start, Stop };
    struct Command {
        CommandKind kind = CommandKind::Start;
        uint32_t index = 0;
        uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        AudioGenerator* generator = nullptr;
        float scale = 1.0f;
    };
    struct Record {  // main side
        AudioClipRef clip;
        std::shared_ptr<AudioGenerator> generator;
        ObjectId owner;
        uint32_t generation = 0;
        bool busy = false;
        bool stopping = false;
    };
    struct Shared {
        std::atomic<float> volume{1.0f};
        std::atomic<float> pitch{1.0f};
        std::atomic<int32_t> group{0};
        std::atomic<bool> loop{false};
        std::atomic<double> position{0.0};  // frames of the clip, written by the mixing side
        std::atomic<uint32_t> finished{0};  // the last generation the mixing side finished
    };
    struct Playing {  // mixing side
        const AudioClip* clip = nullptr;
        AudioGenerator* generator = nullptr;
        AudioStream* stream = nullptr;  // the stream of a streamed clip, when this voice reads it
        double position = 0.0;
        float scale = 1.0f;
        float gain = 0.0f;
        uint32_t generation = 0;
        int fadeLeft = -1;  // frames left of a stop fade; -1 while not stopping
        bool active = false;
    };

    VoiceHandle Begin(ObjectId owner, const VoiceControls& controls, bool loop, Command command);
    int FindFreeSlot();
    bool Matches(VoiceHandle voice) const;
    void Finish(uint32_t index);
    void MixClip(uint32_t index, float* out, size_t frames, int sampleRate);
    // Tells the stream of a streamed clip how far its voice has got.
    void ReleaseStream(Playing& voice, double from, size_t written);
    void MixGenerator(uint32_t index, float* out, size_t frames, int sampleRate, float* scratch);

    std::array<Record, kCapacity> records_{};
    std::array<Shared, kCapacity> shared_{};
    std::array<Playing, kCapacity> playing_{};
    SpscQueue<Command, 4 * kCapacity> commands_;
    bool warnedFull_ = false;
};

}  // namespace engine
