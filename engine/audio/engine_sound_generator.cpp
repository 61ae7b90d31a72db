#include "engine/audio/engine_sound_generator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Every so many frames the filters follow the glided inputs; in between the coefficients hold.
constexpr size_t kControlFrames = 32;
}  // namespace

EngineSoundGenerator::EngineSoundGenerator(uint32_t seed) : noise_(seed) {}

void EngineSoundGenerator::Publish(const Inputs& inputs) {
    rpm_.store(inputs.rpm, std::memory_order_relaxed);
    rpmFraction_.store(inputs.rpmFraction, std::memory_order_relaxed);
    load_.store(inputs.load, std::memory_order_relaxed);
    speedFraction_.store(inputs.speedFraction, std::memory_order_relaxed);
    shiftGain_.store(inputs.shiftGain, std::memory_order_relaxed);
    reversing_.store(inputs.reversing, std::memory_order_relaxed);
    cylinders_.store(inputs.cylinders, std::memory_order_relaxed);
}

void EngineSoundGenerator::Generate(float* mono, size_t frames, int sampleRate) {
    const auto rate = static_cast<float>(sampleRate);
    const float rpmTarget = rpm_.load(std::memory_order_relaxed);
    const float fractionTarget = rpmFraction_.load(std::memory_order_relaxed);
    const float loadTarget = load_.load(std::memory_order_relaxed);
    const float speedTarget = speedFraction_.load(std::memory_order_relaxed);
    const float gainTarget = shiftGain_.load(std::memory_order_relaxed);
    const float whineTarget = reversing_.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
    const int cylinders = cylinders_.load(std::memory_order_relaxed);

    if (configuredRate_ != sampleRate) {
        // The revs glide fast enough to follow a shift but slow enough not to step audibly; the pedal
        // and the shift dip a little faster than the ear notices as a click.
        rpmGlide_.SetTimeConstant(0.04f, rate / kControlFrames);
        loadGlide_.SetTimeConstant(0.08f, rate / kControlFrames);
        gainGlide_.SetTimeConstant(0.025f, rate / kControlFrames);
        speedGlide_.SetTimeConstant(0.2f, rate / kControlFrames);
        whineGlide_.SetTimeConstant(0.1f, rate / kControlFrames);
        configuredRate_ = sampleRate;
    }
    if (!primed_) {
        rpmGlide_.Reset(rpmTarget);
        loadGlide_.Reset(loadTarget);
        gainGlide_.Reset(gainTarget);
        speedGlide_.Reset(speedTarget);
        whineGlide_.Reset(whineTarget);
        primed_ = true;
    }

    float fraction = fractionTarget;
    for (size_t start = 0; start < frames; start += kControlFrames) {
        const float rpm = rpmGlide_.Process(rpmTarget);
        const float load = loadGlide_.Process(loadTarget);
        const float gain = gainGlide_.Process(gainTarget);
        const float speed = speedGlide_.Process(speedTarget);
        const float whineLevel = whineGlide_.Process(whineTarget);
        fraction += (fractionTarget - fraction) * 0.5f;

        const float f0 = FiringFrequency(rpm, cylinders);
        // Brighter with revs and throttle: the tone filter opens over more of the harmonics.
        const float harmonics = 2.5f + 6.0f * load + 4.0f * fraction;
        tone_.SetCutoff(std::min(f0 * harmonics, 0.45f * rate), rate, 0.9f + 0.6f * load);
        intake_.SetCutoff(500.0f + 2500.0f * fraction, rate, 1.5f);
        combustion_.SetCutoff(std::min(f0 * 6.0f, 0.45f * rate), rate, 0.7f);
        wind_.SetCutoff(350.0f + 600.0f * speed, rate, 0.6f);
        const float whineFrequency = 220.0f + 1400.0f * speed;

        const float level = (0.4f + 0.6f * load) * gain;
        const float noiseLevel = 0.08f + 0.22f * load;
        const float windLevel = 0.12f * speed * speed;
        const size_t end = std::min(frames, start + kControlFrames);
        for (size_t f = start; f < end; ++f) {
            const float saw = firing_.Saw(f0, rate);
            // The half order: cylinders never fire quite evenly, which gives the rumble under the note.
            const float rumble = halfOrder_.Sine(f0 * 0.5f, rate);
            const float pulse = 0.5f + 0.5f * saw;  // rises through each firing cycle
            const float white = noise_.Next();
            const float harmonic = tone_.Low(saw + 0.3f * rumble);
            const float combustion = combustion_.Low(white) * pulse * pulse;
            const float intake = intake_.Process(white).band;
            const float windNoise = wind_.Low(white);
            float out = level * (0.55f * harmonic + 0.9f * combustion + noiseLevel * intake);
            out += windLevel * windNoise;
            if (whineLevel > 1e-3f) out += 0.06f * whineLevel * whine_.Sine(whineFrequency, rate);
            mono[f] = out;
        }
    }
}

}  // namespace engine
