#pragma once
// Gradients in data assets, either in full:
//     {"colors": [{"color": [r, g, b, a], "time": 0}, ...], "alphas": [{"alpha": 1, "time": 0}, ...]}
// ("alphas" may be left out: the colour keys' alphas are used), or as two colours at 0 and 1:
//     [[r, g, b, a], "#RRGGBB"]
#include "engine/assets/asset_field_type.h"
#include "engine/core/math/gradient.h"

namespace engine {

template <>
struct AssetFieldType<GradientColorKey> {
    static void Read(const nlohmann::json& json, GradientColorKey& out, AssetReadContext& context);
};

template <>
struct AssetFieldType<GradientAlphaKey> {
    static void Read(const nlohmann::json& json, GradientAlphaKey& out, AssetReadContext& context);
};

template <>
struct AssetFieldType<Gradient> {
    static void Read(const nlohmann::json& json, Gradient& out, AssetReadContext& context);
};

}  // namespace engine
