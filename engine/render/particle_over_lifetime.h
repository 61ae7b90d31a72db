#pragma once
// The colour gradient and size curve of a particle system, flattened once per simulation step into
// fixed tables that evaluate inline: they are read for every live particle, and the general
// Gradient and AnimationCurve evaluations cost more than the rest of a particle's step together.
// Results equal those of Gradient::Evaluate and AnimationCurve::Evaluate.
#include <array>
#include <cmath>

#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/gradient.h"

namespace engine::detail {

class GradientTable {
public:
    void Build(const Gradient& gradient) {
        colors_.count = 0;
        for (const GradientColorKey& k : gradient.colorKeys()) colors_.Add(k.time, k.color);
        alphas_.count = 0;
        for (const GradientAlphaKey& k : gradient.alphaKeys()) alphas_.Add(k.time, k.alpha);
        colors_.Finish();
        alphas_.Finish();
    }
    // t in 0..1.
    Color Evaluate(float t) const {
        Color c = colors_.Sample(t);
        c.a = alphas_.Sample(t);
        return c;
    }

private:
    template <class V>
    struct Keys {
        std::array<float, Gradient::kMaxKeys> time{};
        std::array<V, Gradient::kMaxKeys> value{};
        std::array<float, Gradient::kMaxKeys> inverseSpan{};  // of the span ending at each key
        int count = 0;

        void Add(float t, V v) {
            time[static_cast<size_t>(count)] = t;
            value[static_cast<size_t>(count)] = v;
            ++count;
        }
        void Finish() {
            for (int i = 1; i < count; ++i) {
                const float span = time[static_cast<size_t>(i)] - time[static_cast<size_t>(i - 1)];
                inverseSpan[static_cast<size_t>(i)] = span > 0.0f ? 1.0f / span : 0.0f;
            }
        }
        V Sample(float t) const {
            if (t <= time[0]) return value[0];
            int i = 1;
            while (i < count && time[static_cast<size_t>(i)] < t) ++i;
            if (i == count) return value[static_cast<size_t>(count - 1)];
            const auto k = static_cast<size_t>(i);
            const float inv = inverseSpan[k];
            const float u = inv > 0.0f ? (t - time[k - 1]) * inv : 1.0f;
            return value[k - 1] + (value[k] - value[k - 1]) * u;
        }
    };
    Keys<Color> colors_;
    Keys<float> alphas_;
};

class CurveTable {
public:
    static constexpr int kMaxKeys = 16;

    void Build(const AnimationCurve& curve) {
        curve_ = &curve;
        const auto& keys = curve.keys();
        count_ = static_cast<int>(keys.size());
        if (count_ > kMaxKeys) return;  // rare; evaluated by the curve itself
        for (size_t i = 0; i < keys.size(); ++i) {
            keys_[i] = keys[i];
            // A curve's key times are distinct, so every span ending at a key is positive.
            if (i > 0) inverseSpan_[i] = 1.0f / (keys[i].time - keys[i - 1].time);
        }
    }
    float Evaluate(float t) const {
        if (count_ > kMaxKeys) return curve_->Evaluate(t);
        if (count_ == 0) return 0.0f;
        if (!(t > keys_[0].time)) return keys_[0].value;
        const Keyframe& last = keys_[static_cast<size_t>(count_ - 1)];
        if (!(t < last.time)) return last.value;
        size_t i = 1;
        while (!(t < keys_[i].time)) ++i;  // the first key after t
        const Keyframe& k0 = keys_[i - 1];
        const Keyframe& k1 = keys_[i];
        if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
        const float span = k1.time - k0.time;
        const float s = (t - k0.time) * inverseSpan_[i];
        const float s2 = s * s;
        const float s3 = s2 * s;
        return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * span * k0.outTangent +
               (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * span * k1.inTangent;
    }

private:
    const AnimationCurve* curve_ = nullptr;
    std::array<Keyframe, kMaxKeys> keys_{};
    std::array<float, kMaxKeys> inverseSpan_{};  // of the span ending at each key
    int count_ = 0;
};

}  // namespace engine::detail
