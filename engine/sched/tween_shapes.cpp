/*
 * Moves a Vec3 in two shapes: a punch that swings around its start and settles there, and a jump
 * that travels to an end in arcs. Both read the value through a getter when captured and write it
 * through a setter on each Apply, so a capture must come first. Apply takes the plain progress t
 * and does the easing itself.
 */
#include "engine/sched/tween_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
Vec3 ClampLength(Vec3 v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}
// Returns both ends exactly, free of rounding; an ease outside 0..1 carries on past them.
Vec3 Blend(Vec3 a, Vec3 b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a * (1.0f - e) + b * e;
}
}  // namespace

// Lays out the swings as offsets from the start with their end times. A punch of length 10 with
// vibrato 4, duration 1 and elasticity 0.5 gives offsets of 10, -3.75, 5 and 0 along it, ending at
// 0.1, 0.3, 0.6 and 1.
PunchValue::PunchValue(Vec3Getter getter, Vec3Setter setter, Vec3 punch, float duration, int vibrato,
                       float elasticity)
    : getter_(std::move(getter)), setter_(std::move(setter)) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // At least one swing out and one home, which also keeps the divisions below from meeting zero.
    const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float strength = glm::length(punch);
    const float decay = strength / static_cast<float>(swings);
    swings_.reserve(swings);
    ends_.reserve(swings);
    // Swing i lasts in proportion to i + 1.
    const float total = static_cast<float>(swings) * static_cast<float>(swings + 1) / 2.0f;
    float end = 0.0f;
    for (int i = 0; i < swings; ++i) {
        if (i == swings - 1) {
            swings_.push_back(Vec3(0.0f));
        } else if (i == 0) {
            swings_.push_back(punch);
        } else if (i % 2 != 0) {
            swings_.push_back(-ClampLength(punch, strength * elasticity));
        } else {
            swings_.push_back(ClampLength(punch, strength));
        }
        if (i < swings - 1) strength -= decay;
        end += static_cast<float>(i + 1) / total;
        ends_.push_back(i == swings - 1 ? 1.0f : end);
    }
}

void PunchValue::Capture(bool) { start_ = getter_(); }

// A punch ends where it starts, so playing from a value changes nothing.
void PunchValue::CaptureFrom(bool) { start_ = getter_(); }

void PunchValue::Apply(float t, const EaseSettings& ease, int64_t) {
    if (t >= 1.0f) {
        setter_(start_);
        return;
    }
    size_t k = 0;
    while (k + 1 < ends_.size() && t > ends_[k]) ++k;
    const float begin = k == 0 ? 0.0f : ends_[k - 1];
    const float length = ends_[k] - begin;
    // Easing applies to each swing separately. In the constructor's example, t 0.2 is halfway
    // through the second swing.
    const float e = ease.Evaluate(length > 0.0f ? (t - begin) / length : 1.0f);
    setter_(start_ + Blend(k == 0 ? Vec3(0.0f) : swings_[k - 1], swings_[k], e));
}

JumpValue::JumpValue(Vec3Getter getter, Vec3Setter setter, Vec3 end, float power, int jumps)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      given_(end),
      power_(power),
      jumps_(std::max(1, jumps)) {}

void JumpValue::Capture(bool relative) {
    start_ = getter_();
    end_ = relative ? start_ + given_ : given_;
}

// The current value becomes the end, and the start is written at once: at 10 with a relative 3, it
// plays from 13 to 10.
void JumpValue::CaptureFrom(bool relative) {
    end_ = getter_();
    start_ = relative ? end_ + given_ : given_;
    setter_(start_);
}

void JumpValue::Apply(float t, const EaseSettings& ease, int64_t loops) {
    const float e = ease.Evaluate(t);
    const Vec3 change = end_ - start_;
    // Each finished incremental loop shifts the path by one whole change: 0 to 5 becomes 10 to 15
    // after two loops.
    const Vec3 from = loops == 0 ? start_ : start_ + change * static_cast<float>(loops);
    const Vec3 to = loops == 0 ? end_ : start_ + change * static_cast<float>(loops + 1);
    const float phase = e * static_cast<float>(jumps_);
    // An ease that passes 1 adds no height. With 2 jumps, e 0.25 gives 0.5 here, the top of the
    // first arc, where the height equals `power_`.
    const float within = e >= 1.0f ? 0.0f : phase - std::floor(phase);
    const float height = 4.0f * within * (1.0f - within) * power_;
    setter_(Blend(from, to, e) + Vec3(0.0f, height, 0.0f));
}

}  // namespace engine::detail
