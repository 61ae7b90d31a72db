/*
 * Keeps a fixed set of voice slots used from two sides: a main side that starts, stops and queries
 * voices, and a mixing side that plays them. Starts and stops cross over as commands, while
 * volume, pitch, group and loop are atomics the mixer reads as it goes. The mixer reports back a
 * position and, at the end, the generation that finished. A slot goes round from Begin through
 * ConsumeCommands, MixBlock or Advance, and Finish to Collect, which frees it. The records own the
 * clips and generators; the mixing side holds plain pointers, valid until Collect lets go.
 */
#include "engine/audio/voice_table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

// ---- main side ----

int VoiceTable::FindFreeSlot() {
    // The busy flag belongs to the main side, so a voice that has ended still takes up its slot
    // until Collect has run.
    for (uint32_t i = 0; i < kCapacity; ++i) {
        if (!records_[i].busy) return static_cast<int>(i);
    }
    return -1;
}

VoiceHandle VoiceTable::Begin(ObjectId owner, const VoiceControls& controls, bool loop, Command command) {
    int slot = FindFreeSlot();
    if (slot < 0) {
        // Voices may have ended since the last Collect, so their slots are reclaimed before the
        // sound is given up.
        Collect();
        slot = FindFreeSlot();
    }
    if (slot < 0) {
        if (!warnedFull_) Log::Warning("all {} audio voices are busy; a sound was dropped", kCapacity);
        // The warning is given once per shortage; the next sound that finds a slot arms it again.
        warnedFull_ = true;
        return {};
    }
    warnedFull_ = false;
    const auto index = static_cast<uint32_t>(slot);
    Record& record = records_[index];
    // Generation 0 means none; skip it when the counter wraps.
    record.generation = record.generation + 1 == 0 ? 1 : record.generation + 1;
    record.owner = owner;
    record.busy = true;
    record.stopping = false;

    Shared& shared = shared_[index];
    // The controls are stored before the command is pushed, because ConsumeCommands takes the
    // starting gain from this volume. The finished mark needs no reset: it holds an older
    // generation, which does not equal the new one.
    shared.volume.store(controls.volume, std::memory_order_relaxed);
    shared.pitch.store(controls.pitch, std::memory_order_relaxed);
    shared.group.store(controls.group, std::memory_order_relaxed);
    shared.loop.store(loop, std::memory_order_relaxed);
    // Without this, a position query made before the mixer picks up the start would give the
    // previous voice's position.
    shared.position.store(0.0, std::memory_order_relaxed);

    // The caller fills in what to play; the slot and generation are known only here.
    command.index = index;
    command.generation = record.generation;
    if (!commands_.Push(command)) {
        // Unreachable while the bound in the header holds; refusing the sound keeps the slot usable.
        Log::Error("audio: the voice command queue is full; a sound was dropped");
        record.busy = false;
        return {};
    }
    return VoiceHandle{index, record.generation};
}

VoiceHandle VoiceTable::StartClip(AudioClipRef clip, ObjectId owner, const VoiceControls& controls,
                                  float scale, bool loop) {
    // The mixing code reads frame 0 at once and wraps positions by the clip's length, so a clip
    // without frames must not become a voice.
    if (!clip || clip->frames() == 0) return {};
    Command command;
    command.kind = CommandKind::Start;
    // The command carries a plain pointer. The parameter keeps the clip alive during Begin, and
    // the record takes over that reference afterwards, until Collect.
    command.clip = clip.get();
    command.scale = scale;
    VoiceHandle voice = Begin(owner, controls, loop, command);
    if (!voice.IsNone()) records_[voice.index].clip = std::move(clip);
    return voice;
}

VoiceHandle VoiceTable::StartGenerator(std::shared_ptr<AudioGenerator> generator, ObjectId owner,
                                       const VoiceControls& controls) {
    if (!generator) return {};
    Command command;
    command.kind = CommandKind::Start;
    command.generator = generator.get();
    // Looping means nothing for a generator: it has no length here, and its voice ends through a
    // stop.
    VoiceHandle voice = Begin(owner, controls, false, command);
    if (!voice.IsNone()) records_[voice.index].generator = std::move(generator);
    return voice;
}

bool VoiceTable::Matches(VoiceHandle voice) const {
    if (voice.IsNone() || voice.index >= kCapacity) return false;
    const Record& record = records_[voice.index];
    // Both tests matter: a freed slot keeps its last generation, and a reused one is busy under a
    // newer generation.
    return record.busy && record.generation == voice.generation;
}

// Asks for the end and returns at once. The mixer fades the voice out over kStopFadeFrames, but
// IsSounding is already false for it, and the slot stays taken until Collect. An outdated handle
// or a second stop does nothing.
void VoiceTable::Stop(VoiceHandle voice) {
    if (!Matches(voice)) return;
    Record& record = records_[voice.index];
    if (record.stopping) return;
    record.stopping = true;
    // A voice that already ended needs no command; the slot is freed at the next Collect.
    if (shared_[voice.index].finished.load(std::memory_order_acquire) == voice.generation) return;
    Command command;
    command.kind = CommandKind::Stop;
    command.index = voice.index;
    command.generation = voice.generation;
    if (!commands_.Push(command)) {
        Log::Error("audio: the voice command queue is full; a stop is retried at the next call");
        // Left set, the flag would make the next Stop return early and the voice would play on.
        record.stopping = false;
    }
}

void VoiceTable::StopOwnedBy(ObjectId owner) {
    for (uint32_t i = 0; i < kCapacity; ++i) {
        if (records_[i].busy && records_[i].owner == owner) Stop(VoiceHandle{i, records_[i].generation});
    }
}

void VoiceTable::SetControlsOwnedBy(ObjectId owner, const VoiceControls& controls) {
    for (uint32_t i = 0; i < kCapacity; ++i) {
        if (!records_[i].busy || records_[i].owner != owner) continue;
        // The mixer picks these up at its next block. The volume is approached along a ramp, while
        // pitch and group change at the block's start. The scale given at the start still applies
        // on top.
        shared_[i].volume.store(controls.volume, std::memory_order_relaxed);
        shared_[i].pitch.store(controls.pitch, std::memory_order_relaxed);
        shared_[i].group.store(controls.group, std::memory_order_relaxed);
    }
}

void VoiceTable::SetLoop(VoiceHandle voice, bool loop) {
    // Turning the loop off lets the clip run on to its end rather than cutting it.
    if (Matches(voice)) shared_[voice.index].loop.store(loop, std::memory_order_relaxed);
}

bool VoiceTable::IsSounding(VoiceHandle voice) const {
    if (!Matches(voice)) return false;
    // The acquire pairs with the release store in Finish, so a voice seen as finished has its last
    // position stored too.
    return !records_[voice.index].stopping &&
           shared_[voice.index].finished.load(std::memory_order_acquire) != voice.generation;
}

bool VoiceTable::AnySoundingOwnedBy(ObjectId owner) const {
    for (uint32_t i = 0; i < kCapacity; ++i) {
        if (records_[i].busy && records_[i].owner == owner &&
            IsSounding(VoiceHandle{i, records_[i].generation}))
            return true;
    }
    return false;
}

double VoiceTable::PositionSeconds(VoiceHandle voice) const {
    if (!IsSounding(voice)) return 0.0;
    const Record& record = records_[voice.index];
    // Generator voices have no clip and so no position to give.
    if (!record.clip) return 0.0;
    // The shared position counts frames of the clip, not of the output: 24000 in a 48 kHz clip is
    // 0.5 s, whatever the pitch. In a loop it starts again at each wrap.
    return shared_[voice.index].position.load(std::memory_order_relaxed) / record.clip->sampleRate();
}

size_t VoiceTable::soundingCount() const {
    size_t count = 0;
    for (uint32_t i = 0; i < kCapacity; ++i) {
        // Free slots are passed in as well; Matches turns them away.
        if (IsSounding(VoiceHandle{i, records_[i].generation})) ++count;
    }
    return count;
}

// Frees the slots whose voices the mixer has finished. Begin runs it when the table is full, but
// it also has to run regularly for ended clips to be let go and stream problems to be reported.
void VoiceTable::Collect() {
    for (uint32_t i = 0; i < kCapacity; ++i) {
        Record& record = records_[i];
        if (!record.busy) continue;
        // This comes before the finished test, so a stream that ended since the last call is still
        // reported once before its clip is released.
        if (record.clip && record.clip->stream()) record.clip->stream()->ReportProblems();
        // Comparing generations, not a flag, means a mark left by an earlier voice in the slot
        // cannot free the current one.
        if (shared_[i].finished.load(std::memory_order_acquire) != record.generation) continue;
        record.busy = false;
        record.stopping = false;
        record.owner = ObjectId{};
        // References are dropped here and not while mixing, so if one is the last, the clip is
        // destroyed on the main side.
        record.clip.reset();
        record.generator.reset();
    }
}

// ---- mixing side ----

void VoiceTable::Finish(uint32_t index) {
    Playing& voice = playing_[index];
    // The rest of the stream is released with no gap counted, since the frames after the end were
    // never due to be heard.
    if (voice.stream) voice.stream->Release(voice.stream->frames(), 0);
    voice.active = false;
    voice.clip = nullptr;
    voice.generator = nullptr;
    voice.stream = nullptr;
    shared_[index].position.store(voice.position, std::memory_order_relaxed);
    // This store must stay last. Once the main side sees it, Collect may release the clip and hand
    // the slot to a new voice, so nothing of the old voice may be touched afterwards.
    shared_[index].finished.store(voice.generation, std::memory_order_release);
}

// Takes in all waiting starts and stops. MixBlock does not call it, so a new voice is silent until
// this has run.
void VoiceTable::ConsumeCommands() {
    Command command;
    while (commands_.Pop(command)) {
        Playing& voice = playing_[command.index];
        if (command.kind == CommandKind::Start) {
            voice.clip = command.clip;
            voice.generator = command.generator;
            AudioStream* stream = command.clip ? command.clip->stream() : nullptr;
            // If the stream cannot be claimed, the voice goes on without it: MixClip then uses the
            // clip's own samples, or silence if there are none, and the position still advances.
            voice.stream = stream && stream->Claim() ? stream : nullptr;
            voice.position = 0.0;
            voice.scale = command.scale;
            // The gain begins at its target, so the first block starts at full level instead of
            // ramping up from an earlier voice's gain.
            voice.gain = shared_[command.index].volume.load(std::memory_order_relaxed) * command.scale;
            voice.generation = command.generation;
            voice.fadeLeft = -1;
            voice.active = true;
        } else if (voice.active && voice.generation == command.generation && voice.fadeLeft < 0) {
            // A stop for a voice that has ended or been replaced fails the generation test and is
            // ignored. One already fading keeps its count, so a repeated stop cannot lengthen the
            // fade.
            voice.fadeLeft = kStopFadeFrames;
        }
    }
}

// Moves the voices on by a span of time without mixing, so that clips end, loop and report
// positions as if they had been played.
void VoiceTable::Advance(double seconds) {
    ConsumeCommands();
    for (uint32_t i = 0; i < kCapacity; ++i) {
        Playing& voice = playing_[i];
        if (!voice.active) continue;
        // Nothing is heard in virtual time, so a stop needs no fade.
        if (voice.fadeLeft >= 0) {
            Finish(i);
            continue;
        }
        // A generator has no length to run out, so here it ends only through the stop above.
        if (!voice.clip) continue;
        const auto frames = static_cast<double>(voice.clip->frames());
        // Half a second of a 48 kHz clip at pitch 2 moves it 48000 frames on.
        voice.position +=
            seconds * voice.clip->sampleRate() * shared_[i].pitch.load(std::memory_order_relaxed);
        if (voice.position >= frames) {
            // A clip with a stream ends here even when set to loop, as it does in MixClip.
            if (!shared_[i].loop.load(std::memory_order_relaxed) || voice.clip->stream()) {
                voice.position = frames;
                Finish(i);
                continue;
            }
            // A long span can pass several rounds at once: position 25000 in a clip of 10000
            // frames becomes 5000.
            voice.position = std::fmod(voice.position, frames);
        }
        // Nothing is heard in virtual time either way, so nothing counts as a gap.
        if (voice.stream) voice.stream->Release(std::min(static_cast<size_t>(voice.position), voice.stream->frames()), 0);
        shared_[i].position.store(voice.position, std::memory_order_relaxed);
    }
}

void VoiceTable::ReleaseStream(Playing& voice, double from, size_t written) {
    // Every frame between the two positions was due; those the worker had not written were silence.
    const size_t total = voice.stream->frames();
    const size_t reached = std::min(static_cast<size_t>(voice.position), total);
    // Going from 1000 to 1500 with 1200 frames written gives a start of 1200 and reports 300
    // missing frames. With 2000 written, the start lies past the position reached and none are
    // missing.
    const size_t start = std::max(static_cast<size_t>(from), written);
    voice.stream->Release(reached, reached > start ? reached - start : 0);
}

void VoiceTable::MixBlock(float* const* groupBuffers, int groupCount, size_t frames, int sampleRate,
                          float* scratch) {
    for (uint32_t i = 0; i < kCapacity; ++i) {
        if (!playing_[i].active) continue;
        int group = shared_[i].group.load(std::memory_order_relaxed);
        // An unknown group falls back to the first buffer, so there must be at least one. Voices
        // are added to what the buffers already hold.
        if (group < 0 || group >= groupCount) group = 0;
        if (playing_[i].clip) {
            MixClip(i, groupBuffers[group], frames, sampleRate);
        } else {
            MixGenerator(i, groupBuffers[group], frames, sampleRate, scratch);
        }
    }
}

namespace {
// The gain of each frame of a block, moving linearly from `from` to `to`, then faded out over the
// frames a stop has left.
struct GainRamp {
    // Gains must not be negative, because Next uses a negative value to tell the mixing loops that
    // the fade is over.
    float gain;
    float step;
    int fadeLeft;  // -1: no fade
    float fadeStep;

    GainRamp(float from, float to, size_t frames, int fadeFrames, int fadeTotal)
        : gain(from),
          step((to - from) / static_cast<float>(frames)),
          fadeLeft(fadeFrames),
          fadeStep(1.0f / static_cast<float>(fadeTotal)) {}

    // The gain for the next frame, or a negative value once a fade has run out.
    float Next() {
        float g = gain;
        // From 0.2 to 0.6 over 4 frames the gains are 0.2, 0.3, 0.4 and 0.5. The target itself is
        // the first gain of the next block, so blocks join without a repeated value.
        gain += step;
        if (fadeLeft < 0) return g;
        if (fadeLeft == 0) return -1.0f;
        --fadeLeft;
        // With a fade of 4 frames the factors are 0.75, 0.5, 0.25 and 0, and the call after that
        // returns -1. The factor multiplies the ramp, so a volume change during a fade still
        // applies.
        return g * static_cast<float>(fadeLeft) * fadeStep;
    }
};
}  // namespace

namespace {
// Reads frames of a clip's 16-bit samples as float; a silent clip reads zeros without touching memory.
struct Pcm16Frames {
    const int16_t* pcm;
    float Mono(size_t i) const { return AudioClip::FromPcm16(pcm[i]); }
    float Left(size_t i) const { return AudioClip::FromPcm16(pcm[2 * i]); }
    float Right(size_t i) const { return AudioClip::FromPcm16(pcm[2 * i + 1]); }
};
// Reads frames of a stream's ring; frames the worker had not written when the block began read as zeros.
struct StreamFrames {
    const int16_t* ring;
    // Counted once before the block is mixed, so frames that arrive meanwhile still read as zeros.
    size_t written;
    // The index counts frames from the start of the clip; the mask folds it into the ring, which
    // holds just a part of the clip at a time.
    float Mono(size_t i) const { return i < written ? AudioClip::FromPcm16(ring[i & AudioStream::kRingMask]) : 0.0f; }
    float Left(size_t i) const {
        return i < written ? AudioClip::FromPcm16(ring[2 * (i & AudioStream::kRingMask)]) : 0.0f;
    }
    float Right(size_t i) const {
        return i < written ? AudioClip::FromPcm16(ring[2 * (i & AudioStream::kRingMask) + 1]) : 0.0f;
    }
};
struct SilentFrames {
    float Mono(size_t) const { return 0.0f; }
    float Left(size_t) const { return 0.0f; }
    float Right(size_t) const { return 0.0f; }
};

struct ClipRun {
    size_t clipFrames;
    // Source frames per output frame: a 44.1 kHz clip at pitch 1 in a 48 kHz mix moves by 0.91875.
    double step;
    bool loop;
    bool stereo;
};

// Adds the clip from `position` on into `out` with linear interpolation between frames; returns true
// when the clip (or the stop fade) ended within the block.
template <typename Frames>
bool MixFrames(const Frames& samples, const ClipRun& run, GainRamp& ramp, float* out, size_t frames,
               double& position) {
    // The position must lie below this end on entry. The code after each step keeps it so, by
    // ending the voice or wrapping, and so frame i is always inside the clip.
    const double end = static_cast<double>(run.clipFrames);
    for (size_t f = 0; f < frames; ++f) {
        const float g = ramp.Next();
        if (g < 0.0f) return true;
        const auto i = static_cast<size_t>(position);
        // Position 10.25 gives three quarters of frame 10 and one quarter of frame 11.
        const auto frac = static_cast<float>(position - static_cast<double>(i));
        size_t next = i + 1;
        bool hasNext = next < run.clipFrames;
        // In a loop the last frame blends into the first, so the seam does not click. Otherwise it
        // blends towards silence.
        if (!hasNext && run.loop) {
            next = 0;
            hasNext = true;
        }
        if (run.stereo) {
            const float l0 = samples.Left(i), r0 = samples.Right(i);
            const float l1 = hasNext ? samples.Left(next) : 0.0f, r1 = hasNext ? samples.Right(next) : 0.0f;
            out[2 * f] += (l0 + (l1 - l0) * frac) * g;
            out[2 * f + 1] += (r0 + (r1 - r0) * frac) * g;
        } else {
            const float s0 = samples.Mono(i);
            const float s1 = hasNext ? samples.Mono(next) : 0.0f;
            const float s = (s0 + (s1 - s0) * frac) * g;
            out[2 * f] += s;
            out[2 * f + 1] += s;
        }
        position += run.step;
        if (position >= end) {
            if (!run.loop) {
                // The step may overshoot; clamping keeps the reported position within the clip's
                // length.
                position = end;
                return true;
            }
            // The remainder, rather than one subtraction, also covers a step longer than the clip
            // itself.
            position = std::fmod(position, end);
        }
    }
    return false;
}
}  // namespace

void VoiceTable::MixClip(uint32_t index, float* out, size_t frames, int sampleRate) {
    Playing& voice = playing_[index];
    Shared& shared = shared_[index];
    const AudioClip& clip = *voice.clip;
    // A stream goes one way: its clip plays once.
    const ClipRun run{
        clip.frames(),
        static_cast<double>(shared.pitch.load(std::memory_order_relaxed)) * clip.sampleRate() / sampleRate,
        shared.loop.load(std::memory_order_relaxed) && !clip.stream(), clip.channels() == 2};
    const float target = shared.volume.load(std::memory_order_relaxed) * voice.scale;
    GainRamp ramp(voice.gain, target, frames, voice.fadeLeft, kStopFadeFrames);

    double position = voice.position;
    bool ended = false;
    // Read once, so that the frames mixed as silence are the same ones ReleaseStream counts as
    // missing. A second reading could be higher and hide a gap.
    const size_t written = voice.stream ? voice.stream->writtenFrames() : 0;
    if (voice.stream) {
        const StreamFrames samples{voice.stream->ring(), written};
        ended = MixFrames(samples, run, ramp, out, frames, position);
    } else if (clip.pcm().empty()) {
        ended = MixFrames(SilentFrames{}, run, ramp, out, frames, position);
    } else {
        ended = MixFrames(Pcm16Frames{clip.pcm().data()}, run, ramp, out, frames, position);
    }
    const double from = voice.position;
    voice.position = position;
    // Frames are released only after the loop has read them from the ring.
    if (voice.stream) ReleaseStream(voice, from, written);
    voice.gain = target;
    // The frames left of a fade are carried over, so a fade longer than a block goes on smoothly
    // in the next one.
    if (voice.fadeLeft >= 0) voice.fadeLeft = std::max(0, ramp.fadeLeft);
    // A fade that runs out exactly on the block's last frame gives no negative gain within it, so
    // the count is tested as well.
    if (ended || voice.fadeLeft == 0) {
        Finish(index);
        // Finish has stored the position and given the slot back; storing it again below could
        // overwrite that of a new voice.
        return;
    }
    shared.position.store(position, std::memory_order_relaxed);
}

void VoiceTable::MixGenerator(uint32_t index, float* out, size_t frames, int sampleRate, float* scratch) {
    Playing& voice = playing_[index];
    Shared& shared = shared_[index];
    // Fills the scratch buffer with a whole mono block, even if a fade ends partway, so it needs
    // room for at least `frames` floats. The same samples then go to both sides.
    voice.generator->Generate(scratch, frames, sampleRate);
    const float target = shared.volume.load(std::memory_order_relaxed) * voice.scale;
    GainRamp ramp(voice.gain, target, frames, voice.fadeLeft, kStopFadeFrames);
    bool ended = false;
    for (size_t f = 0; f < frames; ++f) {
        const float g = ramp.Next();
        if (g < 0.0f) {
            ended = true;
            break;
        }
        const float s = scratch[f] * g;
        out[2 * f] += s;
        out[2 * f + 1] += s;
    }
    voice.gain = target;
    if (voice.fadeLeft >= 0) voice.fadeLeft = std::max(0, ramp.fadeLeft);
    // The end of the fade is the one way out for a generator voice during mixing.
    if (ended || voice.fadeLeft == 0) Finish(index);
}

}  // namespace engine
