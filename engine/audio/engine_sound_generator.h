#pragma once
// The sound of EngineSoundSynth, computed on the mixing side. The behaviour publishes its inputs as
// atomics; the generator glides towards them so that a frame's jump in revs does not step the pitch.
#include <atomic>

#include "engine/audio/audio_generator.h"
#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine {

class EngineSoundGenerator final : public AudioGenerator {
public:
    struct Inputs {
        float rpm = 800.0f;        // the revs to play
        float rpmFraction = 0.0f;  // rpm within idle..limit, 0..1
        float load = 0.0f;         // 1 on the throttle, 0 off it
        float speedFraction = 0.0f;
        float shiftGain = 1.0f;  // below 1 while a shift is in progress
        bool reversing = false;
        int cylinders = 4;
    };

    explicit EngineSoundGenerator(uint32_t seed);

    // Main side.
    void Publish(const Inputs& inputs);
    // The firing frequency of a four-stroke engine: every cylinder fires once per two turns.
    static float FiringFrequency(float rpm, int cylinders) {
        return rpm / 60.0f * static_cast<float>(cylinders) * 0.5f;
    }

    // Mixing side.
    void Generate(float* mono, size_t frames, int sampleRate) override;

private:
    std::atomic<float> rpm_{800.0f};
    std::atomic<float> rpmFraction_{0.0f};
    std::atomic<float> load_{0.0f};
    std::atomic<float> speedFraction_{0.0f};
    std::atomic<float> shiftGain_{1.0f};
    std::atomic<bool> reversing_{false};
    std::atomic<int> cylinders_{4};

    // Mixing side only.
    bool primed_ = false;
    int configuredRate_ = 0;
    OnePoleFilter rpmGlide_, loadGlide_, gainGlide_, speedGlide_, whineGlide_;
    Oscillator firing_, halfOrder_, whine_;
    NoiseSource noise_;
    StateVariableFilter tone_, intake_, wind_, combustion_;
};

}  // namespace engine
