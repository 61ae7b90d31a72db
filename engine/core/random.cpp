#include "engine/core/random.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"

namespace engine {

namespace {

// Constant-initialised, so that draws made while other globals are being constructed already see a
// seeded generator.
constinit Rng globalRng{0};

}  // namespace

void Rng::SetState(RandomState state) {
    if (state == RandomState{}) throw ArgumentError("the all-zero random state cannot produce numbers");
    state_ = state;
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    // Multiply-shift with rejection of the few low products that would bias the result.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Rng::value() {
    // 24 random bits fill a float's mantissa; dividing by 2^24 - 1 reaches both 0 and exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Rng::Range(float min, float max) {
    const float t = value();
    // Weighted sum instead of min + (max - min) * t: no overflow for wide ranges, and t = 0 and
    // t = 1 give the ends exactly. The clamp absorbs rounding in between.
    const float r = min * (1.0f - t) + max * t;
    return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

Vec3 Rng::insideUnitSphere() {
    // Rejection from the cube keeps the distribution exactly uniform (about 1.9 tries on average).
    for (;;) {
        const Vec3 p(2.0f * value() - 1.0f, 2.0f * value() - 1.0f, 2.0f * value() - 1.0f);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vec2 Rng::insideUnitCircle() {
    for (;;) {
        const Vec2 p(2.0f * value() - 1.0f, 2.0f * value() - 1.0f);
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vec3 Rng::onUnitSphere() {
    // On a sphere, equal bands of height have equal area, so a uniform height and longitude suffice.
    const float z = 2.0f * value() - 1.0f;
    const float longitude = 2.0f * Mathf::PI * value();
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return Vec3(ring * std::cos(longitude), ring * std::sin(longitude), z);
}

Quat Rng::rotation() {
    // Two independent angles and a split of the unit length between the two complex halves of the
    // quaternion give the distribution that is uniform over rotations.
    const float u = value();
    const float a = 2.0f * Mathf::PI * value();
    const float b = 2.0f * Mathf::PI * value();
    const float p = std::sqrt(Mathf::Max(0.0f, 1.0f - u));
    const float q = std::sqrt(u);
    return glm::normalize(Quat(q * std::cos(b), p * std::sin(a), p * std::cos(a), q * std::sin(b)));
}

void Random::InitState(uint32_t seed) { globalRng.InitState(seed); }
RandomState Random::GetState() { return globalRng.GetState(); }
void Random::SetState(RandomState state) { globalRng.SetState(state); }
int Random::Range(int min, int max) { return globalRng.Range(min, max); }
float Random::Range(float min, float max) { return globalRng.Range(min, max); }
float Random::value() { return globalRng.value(); }
Vec3 Random::insideUnitSphere() { return globalRng.insideUnitSphere(); }
Vec2 Random::insideUnitCircle() { return globalRng.insideUnitCircle(); }
Vec3 Random::onUnitSphere() { return globalRng.onUnitSphere(); }
Quat Random::rotation() { return globalRng.rotation(); }

}  // namespace engine
