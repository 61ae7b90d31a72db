#pragma once
// Scalar helpers for game code: clamping, interpolation, wrapping, rounding and damping. Angles are
// degrees. Everything here is inline and allocation-free; several run many times per frame.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

// Unlike std::clamp these accept min > max (the min test wins) instead of making it undefined.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// Exact at both ends (t = 1 gives b, not a rounded neighbour) and monotonic in t.
constexpr float LerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where `value` lies between a and b, clamped to [0, 1]; 0 when the range is empty.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, so that a sign can always be multiplied in.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Wraps t into [0, length) for every finite t, negative ones included. A length <= 0 gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` (or a hair below zero) for tiny negative t; both ends
    // are the same point of the cycle, so fold them onto 0.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

// Goes 0 → length → 0 as t runs over 2·length, symmetric for negative t.
inline float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// Rounds to the nearest integer, ties to the even one (0.5 → 0, 1.5 → 2, -0.5 → -0), independent
// of the floating-point rounding mode.
inline float RoundHalfEven(float v) {
    if (!std::isfinite(v)) return v;
    float lower = std::floor(v);
    float frac = v - lower;
    float r;
    if (frac > 0.5f) {
        r = lower + 1.0f;
    } else if (frac < 0.5f) {
        r = lower;
    } else {
        r = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    return r == 0.0f ? std::copysign(0.0f, v) : r;
}

// Float-to-int conversion that saturates at the int range and maps NaN to 0, so that no input is
// undefined behaviour.
inline int SaturatingInt(float integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (integral <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}
inline int RoundToInt(float v) { return SaturatingInt(RoundHalfEven(v)); }

// Sums and differences of 32-bit ints that stop at the int32 limits instead of overflowing: counters
// and balances read from a player's store may stand anywhere in the range.
constexpr int32_t AddSaturated(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
constexpr int32_t SubtractSaturated(int32_t a, int32_t b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    if (difference > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (difference < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}
inline int FloorToInt(float v) { return SaturatingInt(std::floor(v)); }
inline int CeilToInt(float v) { return SaturatingInt(std::ceil(v)); }

constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Equal within a relative tolerance, with a floor for values near zero.
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// Hermite ease between from and to; t is clamped.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

// exp(-x) by a cheap polynomial that is accurate over the steps a frame can take; the decay of a
// critically damped spring over one step.
constexpr float SpringDecay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

// Critically damped spring toward target reaching it in about smoothTime; `velocity` carries the
// state between calls. Never overshoots the target and never moves faster than maxSpeed.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega * deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = reachable + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// The shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Lerp that goes the short way round the circle; the result is not wrapped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

}  // namespace engine::Mathf
