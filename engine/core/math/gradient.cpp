/*
 * Blends colour keys and alpha keys over 0..1 as two independent lists. SetKeys has CheckAndSort
 * validate and order each list; Evaluate runs Sample once per list, then puts the alpha list's
 * result over the alpha that came with the colours. Sample needs a non-empty list in time order.
 */
#include "engine/core/math/gradient.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace engine {

namespace {

template <class Key>
void CheckAndSort(std::vector<Key>& keys, const char* what) {
    if (keys.empty()) throw ArgumentError(fmt::format("a gradient needs at least one {} key", what));
    if (keys.size() > Gradient::kMaxKeys) {
        throw ArgumentError(fmt::format("a gradient holds at most {} {} keys, got {}", Gradient::kMaxKeys,
                                        what, keys.size()));
    }
    for (Key& key : keys) {
        if (!std::isfinite(key.time)) {
            throw ArgumentError(fmt::format("a gradient {} key has a time that is not finite", what));
        }
        // Clamped before sorting, so keys at 1.5 and 1.2 both become 1 and keep the order given.
        key.time = std::clamp(key.time, 0.0f, 1.0f);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
}

// The blend of the two keys around `time`; ends hold. `time` is already clamped to 0..1.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float time, Get get) {
    const Key* k = keys.data();
    const size_t n = keys.size();
    if (time <= k[0].time) return get(k[0]);
    // Stops at the first key not earlier than `time`. Where two keys share a time, that time
    // itself gets the first one's value and anything later blends from the second, which makes a
    // hard step.
    size_t i = 1;
    while (i < n && k[i].time < time) ++i;
    if (i == n) return get(k[n - 1]);
    const float span = k[i].time - k[i - 1].time;
    // Between keys at 0.2 and 0.6, time 0.3 gives u = 0.25.
    const float u = span > 0.0f ? (time - k[i - 1].time) / span : 1.0f;
    return get(k[i - 1]) + (get(k[i]) - get(k[i - 1])) * u;
}

}  // namespace

Gradient::Gradient() : Gradient(Color::white(), Color::white()) {}

Gradient::Gradient(Color from, Color to)
    : colors_{{from, 0.0f}, {to, 1.0f}}, alphas_{{from.a, 0.0f}, {to.a, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // Both lists are checked before either is stored, so a throw leaves the gradient as it was.
    CheckAndSort(colors, "colour");
    CheckAndSort(alphas, "alpha");
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
    // Written so that NaN lands on 0.
    const float t = time > 0.0f ? (time < 1.0f ? time : 1.0f) : 0.0f;
    Color result = Sample(colors_, t, [](const GradientColorKey& k) { return k.color; });
    result.a = Sample(alphas_, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return result;
}

}  // namespace engine
