#pragma once
// Seeded randomness for synthesis: a fast white-noise source for audio and a generator for the
// choices of composition. Both are their own state, apart from the game's random draws, so that
// generated sounds never change with what else the game has drawn.
#include <cstdint>

namespace engine {

class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 0x9E3779B9u) {}
    // White noise in -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
    }

private:
    uint32_t state_;
};

class SynthRandom {
public:
    explicit SynthRandom(uint64_t seed) : state_(seed) {}
    uint64_t NextBits() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= value < 1.
    double Unit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
    // min <= value < max; min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return min + static_cast<int>(NextBits() % static_cast<uint64_t>(max - min));
    }
    float Range(float min, float max) { return min + static_cast<float>(Unit()) * (max - min); }
    bool Chance(double probability) { return Unit() < probability; }

private:
    uint64_t state_;
};

}  // namespace engine
