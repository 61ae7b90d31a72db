#pragma once
// Field types for vectors (JSON arrays of 2, 3 or 4 numbers), rotations (an array of three Euler
// angles in degrees, as designers write them) and colours ("#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]).
#include <cstddef>

#include "engine/assets/asset_field_type.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

namespace detail {
// Reads an array of exactly `count` numbers into `out`; `what` names the numbers in errors.
void ReadFloats(const nlohmann::json& json, float* out, size_t count, AssetReadContext& context,
                std::string_view what = "numbers");
}  // namespace detail

template <glm::length_t L, glm::qualifier Q>
struct AssetFieldType<glm::vec<L, float, Q>> {
    static void Read(const nlohmann::json& json, glm::vec<L, float, Q>& out, AssetReadContext& context) {
        float values[L];
        detail::ReadFloats(json, values, L, context);
        for (glm::length_t i = 0; i < L; ++i) out[i] = values[i];
    }
};

template <>
struct AssetFieldType<Quat> {
    static void Read(const nlohmann::json& json, Quat& out, AssetReadContext& context);
};

template <>
struct AssetFieldType<Color> {
    static void Read(const nlohmann::json& json, Color& out, AssetReadContext& context);
};

}  // namespace engine
