#pragma once
// EngineSoundSynth: a car engine made as it plays. The car's code writes the revs, the speed and the
// pedal every frame; the synthesiser turns them into the firing frequency of a four-stroke engine and
// its harmonics over a bed of intake noise: pitch and brightness follow the revs, the sound softens off
// the throttle, dips briefly while a gear shift is in progress, and a gear whine joins when reversing.
//
// The sound plays while the behaviour is active and enabled, through `outputAudioMixerGroup`
// (nullptr = Master). In the virtual output mode nothing is computed.
#include <memory>

#include "engine/audio/voice_handle.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioMixerGroup;
class AudioSystem;
class EngineSoundGenerator;

class EngineSoundSynth : public Behaviour {
public:
    EngineSoundSynth();
    ~EngineSoundSynth() override;

    // Inputs, written by the car every frame and published to the sound in LateUpdate.
    float maxRPMLimit = 7000.0f;      // the revs are played no higher than this
    float carMaxSpeed = 100.0f;       // the speed at which road and wind noise are loudest
    float engineCurrentRPM = 800.0f;  // the revs to play (read, never changed, by the synthesiser)
    float carCurrentSpeed = 0.0f;
    bool isShifting = false;
    bool gasPedalPressing = false;
    bool isReversing = false;

    // Designer settings.
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    float volume = 1.0f;     // 0..1
    float idleRPM = 800.0f;  // the revs are played no lower than this
    int cylinders = 4;       // 1..16; a four-stroke fires cylinders/2 times per turn

    // The revs the sound is heading for now: engineCurrentRPM within idleRPM..maxRPMLimit, less the
    // dip of a shift in progress.
    float PlayedRPM() const;
    // The firing frequency in hertz at PlayedRPM: the fundamental of the sound.
    float FundamentalFrequency() const;
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Publish();
    void StopVoice();

    std::shared_ptr<EngineSoundGenerator> generator_;
    AudioSystem* system_ = nullptr;
    VoiceHandle voice_;
};

}  // namespace engine
