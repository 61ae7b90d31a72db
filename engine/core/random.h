#pragma once
// Seeded pseudo-random numbers that give the same sequence on every machine and build: our own
// xoshiro128** generator (seeded through splitmix64) and our own mappings to ranges, instead of the
// standard library's distributions, whose results differ between implementations.
#include <cstdint>

#include "engine/core/math/types.h"

namespace engine {

// The complete generator state; saving and restoring it replays the same draws.
struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;

    friend bool operator==(const RandomState&, const RandomState&) = default;
};

// One independent stream of random numbers.
class Rng {
public:
    constexpr explicit Rng(uint32_t seed = 0) { InitState(seed); }

    // Restarts the sequence; identical seeds give identical sequences.
    constexpr void InitState(uint32_t seed) {
        uint64_t x = seed;
        const uint64_t a = SplitMix64(x);
        const uint64_t b = SplitMix64(x);
        state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                  static_cast<uint32_t>(b >> 32)};
        // The all-zero state is the one the generator can never leave.
        if (state_ == RandomState{}) state_.s0 = 1;
    }

    RandomState GetState() const { return state_; }
    // Throws ArgumentError for the all-zero state, which would repeat 0 forever.
    void SetState(RandomState state);

    // The next raw 32 bits.
    constexpr uint32_t NextUInt() {
        const uint32_t result = Rotl(state_.s1 * 5u, 7) * 9u;
        const uint32_t t = state_.s1 << 9;
        state_.s2 ^= state_.s0;
        state_.s3 ^= state_.s1;
        state_.s1 ^= state_.s2;
        state_.s0 ^= state_.s3;
        state_.s2 ^= t;
        state_.s3 = Rotl(state_.s3, 11);
        return result;
    }

    // Uniform in [min, max): the top is never returned; min when max <= min.
    int Range(int min, int max);
    // Uniform between min and max, both ends included (either order).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform inside the ball / disc of radius 1 (boundary included).
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    // Uniform on the sphere of radius 1.
    Vec3 onUnitSphere();
    // Uniform over all rotations.
    Quat rotation();

private:
    static constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    static constexpr uint64_t SplitMix64(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    RandomState state_;
};

// The process-wide stream that game code draws from. It starts from seed 0 until the application
// seeds it. Not synchronised: it belongs to the main thread; other threads use their own Rng.
class Random {
public:
    static void InitState(uint32_t seed);
    static RandomState GetState();
    static void SetState(RandomState state);

    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static Vec3 onUnitSphere();
    static Quat rotation();
};

}  // namespace engine
