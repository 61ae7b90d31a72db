/*
 * Keeps keyframes sorted by time and interpolates between neighbours with cubic Hermite segments.
 * The constructors and AddKey maintain what Evaluate relies on: times that are finite and strictly
 * increasing, so a binary search finds the segment and its span is never zero. Linear, Constant
 * and EaseInOut differ only in the values and tangents they give their keys.
 */
#include "engine/core/math/curve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// A NaN time would break the ordering every lookup relies on.
void CheckTime(float time) {
    // An infinite time is refused too, since it would make a segment's span infinite and could
    // turn Evaluate's sum into NaN.
    if (!std::isfinite(time))
        throw ArgumentError(fmt::format("a curve key needs a finite time, not {}", time));
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    for (const Keyframe& key : keys_) CheckTime(key.time);
    // Stable, so among equal times the key given first stays in front, and unique, which compares
    // neighbours, keeps that one.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
    auto sameTime = [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; };
    keys_.erase(std::unique(keys_.begin(), keys_.end(), sameTime), keys_.end());
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, slope},
                          Keyframe{timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe{timeStart, value}, Keyframe{timeEnd, value}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart}};
    return AnimationCurve{Keyframe{timeStart, valueStart}, Keyframe{timeEnd, valueEnd}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // The comparison is negated so that NaN lands here and gets the first value. A curve with a
    // single key is answered by this line or the next.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (!(time < keys_.back().time)) return keys_.back().value;
    // The first key after `time`; its predecessor starts the segment, and their times differ.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0.0f}, EarlierKey);
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // The tangents are per unit of time while s runs from 0 to 1, hence the factor span. Flat keys
    // (0, 0) and (1, 10) at time 0.25 give h01 = 0.15625 and so 1.5625.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    CheckTime(key.time);
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (at != keys_.end() && at->time == key.time) return -1;
    // Taken before the insert, which may invalidate `at`.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

}  // namespace engine
