#pragma once
// What a tween animates: a value read through a getter and written through a setter. The tween
// decides where in time it is; the value turns that into a written value.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/types.h"
#include "engine/sched/easing.h"
#include "engine/sched/small_block_pool.h"

namespace engine {

// The ease of one tween: a standard curve, or a designer's curve over its keys' time range.
struct EaseSettings {
    Ease ease = Ease::OutQuad;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = kDefaultPeriod;
    const AnimationCurve* curve = nullptr;

    float Evaluate(float t) const {
        if (!curve) return engine::Evaluate(ease, t, overshootOrAmplitude, period);
        if (curve->length() == 0) return t;
        return curve->Evaluate(t * curve->keys().back().time);
    }
};

namespace detail {

class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Values are made when play asks for a tween and gone soon after: their memory is reused.
    static void* operator new(size_t bytes) { return SmallBlockPool::Allocate(bytes); }
    static void operator delete(void* value, size_t bytes) noexcept { SmallBlockPool::Free(value, bytes); }
    // Reads the start value; a relative tween ends at start + the given end value.
    virtual void Capture(bool relative) = 0;
    // For From(): the current value becomes the end and the given value (relative: current + given)
    // the start, written at once.
    virtual void CaptureFrom(bool relative) = 0;
    // Writes the value at linear progress t (0..1) of one loop, after `loops` whole loops of change
    // (incremental loops).
    virtual void Apply(float t, const EaseSettings& ease, int64_t loops) = 0;
    // Whether relative ends and incremental loops mean something for this value.
    virtual bool HasOffsets() const = 0;
};

// How values of a type blend. Types with + - and * float blend linearly; a type without them can
// provide `Lerp(a, b, t)` next to it (found by argument-dependent lookup).
namespace lerp_lookup {
void Lerp() = delete;
template <class T>
concept HasLerp = requires(const T& a, const T& b, float t) {
    { Lerp(a, b, t) } -> std::convertible_to<T>;
};
template <class T>
T CallLerp(const T& a, const T& b, float t) {
    return Lerp(a, b, t);
}
}  // namespace lerp_lookup

template <class T>
concept LinearTweenable = requires(const T& a, const T& b, float t) {
    { a + (b - a) * t } -> std::convertible_to<T>;
    { a*(1.0f - t) + b* t } -> std::convertible_to<T>;
};

template <class T>
struct TweenTraits {
    static constexpr bool kSupported = LinearTweenable<T> || lerp_lookup::HasLerp<T>;
    static constexpr bool kOffsets = LinearTweenable<T>;

    // Exact at both ends, unclamped between (overshooting eases leave the segment).
    static T Lerp(const T& a, const T& b, float t) {
        if constexpr (lerp_lookup::HasLerp<T>) {
            return lerp_lookup::CallLerp(a, b, t);
        } else {
            return a * (1.0f - t) + b * t;
        }
    }
    static T Add(const T& a, const T& b) {
        if constexpr (kOffsets) return a + b;
        return a;
    }
    // The start moved on by `loops` times the change from start to end.
    static T Advance(const T& start, const T& end, int64_t loops) {
        if constexpr (kOffsets) return start + (end - start) * static_cast<float>(loops);
        return start;
    }
};

template <>
struct TweenTraits<int> {
    static constexpr bool kSupported = true;
    static constexpr bool kOffsets = true;
    // Rounded half to even, as the engine rounds.
    static int Lerp(int a, int b, float t) {
        return static_cast<int>(std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    }
    static int Add(int a, int b) { return a + b; }
    static int Advance(int start, int end, int64_t loops) {
        return static_cast<int>(start + (end - start) * loops);
    }
};

template <>
struct TweenTraits<Quat> {
    static constexpr bool kSupported = true;
    static constexpr bool kOffsets = true;
    static Quat Lerp(Quat a, Quat b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
    // A relative rotation turns on from the start in the start's own frame.
    static Quat Add(Quat a, Quat b) { return Quaternion::Normalize(a * b); }
    static Quat Advance(Quat start, Quat end, int64_t loops) {
        Quat step = Quaternion::Inverse(start) * end;
        if (step.w < 0.0f) step = -step;  // the short way round, as the blend goes
        return Quaternion::Normalize(start * glm::pow(step, static_cast<float>(loops)));
    }
};

template <>
struct TweenTraits<Color> {
    static constexpr bool kSupported = true;
    static constexpr bool kOffsets = true;
    static Color Lerp(Color a, Color b, float t) { return a * (1.0f - t) + b * t; }
    static Color Add(Color a, Color b) { return a + b; }
    static Color Advance(Color start, Color end, int64_t loops) {
        return start + (end - start) * static_cast<float>(loops);
    }
};

template <class T, class Getter, class Setter>
class LerpTweenValue final : public TweenValue {
public:
    LerpTweenValue(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), given_(std::move(end)) {}

    void Capture(bool relative) override {
        start_ = getter_();
        end_ = relative ? Traits::Add(start_, given_) : given_;
    }
    void CaptureFrom(bool relative) override {
        end_ = getter_();
        start_ = relative ? Traits::Add(end_, given_) : given_;
        setter_(start_);
    }
    void Apply(float t, const EaseSettings& ease, int64_t loops) override {
        const float e = ease.Evaluate(t);
        if (loops == 0) {
            setter_(Blend(start_, end_, e));
        } else {
            setter_(Blend(Traits::Advance(start_, end_, loops), Traits::Advance(start_, end_, loops + 1), e));
        }
    }
    bool HasOffsets() const override { return Traits::kOffsets; }

private:
    using Traits = TweenTraits<T>;
    static T Blend(const T& a, const T& b, float e) {
        if (e == 0.0f) return a;
        if (e == 1.0f) return b;
        return Traits::Lerp(a, b, e);
    }

    Getter getter_;
    Setter setter_;
    T given_;
    T start_{};
    T end_{};
};

}  // namespace detail
}  // namespace engine
