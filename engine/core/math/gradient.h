#pragma once
// A colour gradient over 0..1: colour keys and alpha keys blended linearly, each list on its own, so a
// fade can change transparency without restating the colours.
#include <vector>

#include "engine/core/math/color.h"

namespace engine {

struct GradientColorKey {
    Color color{};
    float time = 0.0f;  // 0..1

    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1

    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
public:
    static constexpr size_t kMaxKeys = 8;

    // White, opaque.
    Gradient();
    // Two keys at 0 and 1; the alpha keys take the colours' alpha.
    Gradient(Color from, Color to);

    // The keys are sorted by time (stably, so equal times keep their order) and their times clamped to
    // 0..1. Throws ArgumentError when either list is empty, longer than kMaxKeys, or has a time that is
    // not finite.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    // Clamped to 0..1; linear between keys; before the first key and after the last the end keys hold.
    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
};

}  // namespace engine
