/*
 * Hands a car's state to the sound generator and keeps a voice playing on it while the behaviour
 * is enabled. Enabling builds a generator, publishes to it and starts the voice; after that each
 * LateUpdate clamps the public fields and publishes them again. Volume and mixer group go to the
 * voice table, the rest to the generator. Disabling or destroying stops the voice.
 */
#include "engine/audio/engine_sound_synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/engine_sound_generator.h"
#include "engine/audio/voice_table.h"

namespace engine {

namespace {
// The revs fall by this much while a shift is in progress, and the sound by this much.
constexpr float kShiftRpmDip = 0.94f;
constexpr float kShiftGain = 0.55f;
}  // namespace

EngineSoundSynth::EngineSoundSynth() = default;
EngineSoundSynth::~EngineSoundSynth() = default;

// A limit set below idle is raised to idle, since std::clamp needs ordered bounds, and revs that
// are not finite play as idle. The shift dip comes after the clamp, so 800 at idle plays as 752,
// below idleRPM.
float EngineSoundSynth::PlayedRPM() const {
    const float idle = std::max(idleRPM, 1.0f);
    const float limit = std::max(maxRPMLimit, idle);
    const float rpm = std::isfinite(engineCurrentRPM) ? std::clamp(engineCurrentRPM, idle, limit) : idle;
    return isShifting ? rpm * kShiftRpmDip : rpm;
}

float EngineSoundSynth::FundamentalFrequency() const {
    return EngineSoundGenerator::FiringFrequency(PlayedRPM(), std::clamp(cylinders, 1, 16));
}

bool EngineSoundSynth::isPlaying() const { return system_ && system_->voices().IsSounding(voice_); }

void EngineSoundSynth::Publish() {
    if (!generator_) return;
    const float idle = std::max(idleRPM, 1.0f);
    const float limit = std::max(maxRPMLimit, idle);
    EngineSoundGenerator::Inputs inputs;
    inputs.rpm = PlayedRPM();
    // The clamp turns a dip below idle into 0, and equal bounds skip a division by zero.
    inputs.rpmFraction = limit > idle ? std::clamp((inputs.rpm - idle) / (limit - idle), 0.0f, 1.0f) : 0.0f;
    inputs.load = gasPedalPressing ? 1.0f : 0.0f;
    inputs.speedFraction =
        carMaxSpeed > 0.0f ? std::clamp(std::abs(carCurrentSpeed) / carMaxSpeed, 0.0f, 1.0f) : 0.0f;
    inputs.shiftGain = isShifting ? kShiftGain : 1.0f;
    inputs.reversing = isReversing;
    inputs.cylinders = std::clamp(cylinders, 1, 16);
    generator_->Publish(inputs);
    if (system_) {
        // std::clamp would let a NaN through.
        const float level = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
        const int group = outputAudioMixerGroup ? outputAudioMixerGroup->index() : 0;
        system_->voices().SetControlsOwnedBy(Id(), VoiceControls{level, 1.0f, group});
    }
}

void EngineSoundSynth::OnEnable() {
    if (!system_) system_ = &AudioSystem::Current();
    // A fresh generator each time: the voice of the last enable may still be fading out on the old one.
    generator_ = std::make_shared<EngineSoundGenerator>(static_cast<uint32_t>(InstanceId()) | 1u);
    // The generator must hold this car's values before its voice can be mixed.
    Publish();
    const float level = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    const int group = outputAudioMixerGroup ? outputAudioMixerGroup->index() : 0;
    voice_ = system_->voices().StartGenerator(generator_, Id(), VoiceControls{level, 1.0f, group});
}

void EngineSoundSynth::LateUpdate() { Publish(); }

void EngineSoundSynth::StopVoice() {
    if (!system_) return;
    system_->voices().Stop(voice_);
    // With the handle cleared, an OnDestroy after OnDisable does not stop by the old one.
    voice_ = {};
}

void EngineSoundSynth::OnDisable() { StopVoice(); }

void EngineSoundSynth::OnDestroy() { StopVoice(); }

}  // namespace engine
