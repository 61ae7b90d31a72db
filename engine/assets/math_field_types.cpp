#include "engine/assets/math_field_types.h"

#include <fmt/format.h>

#include "engine/assets/scalar_field_types.h"
#include "engine/core/errors.h"
#include "engine/core/math/quaternion.h"

namespace engine {

namespace detail {
void ReadFloats(const nlohmann::json& json, float* out, size_t count, AssetReadContext& context,
                std::string_view what) {
    const std::string expected = fmt::format("an array of {} {}", count, what);
    if (!json.is_array()) context.FailExpected(expected, json);
    if (json.size() != count) {
        context.Fail(fmt::format("expected {}, got an array of {}", expected, json.size()));
    }
    for (size_t i = 0; i < count; ++i) {
        auto scope = context.Index(i);
        ReadAssetValue(json[i], out[i], context);
    }
}
}  // namespace detail

void AssetFieldType<Quat>::Read(const nlohmann::json& json, Quat& out, AssetReadContext& context) {
    float degrees[3];
    detail::ReadFloats(json, degrees, 3, context, "Euler angles in degrees");
    out = Quaternion::Euler(degrees[0], degrees[1], degrees[2]);
}

void AssetFieldType<Color>::Read(const nlohmann::json& json, Color& out, AssetReadContext& context) {
    if (json.is_string()) {
        try {
            out = Color::FromHex(json.get_ref<const std::string&>());
        } catch (const ArgumentError& e) {
            context.Fail(e.what());
        }
        return;
    }
    if (!json.is_array()) context.FailExpected("a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])", json);
    if (json.size() != 3 && json.size() != 4) {
        context.Fail(
            fmt::format("expected an array of 3 or 4 colour channels, got an array of {}", json.size()));
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    detail::ReadFloats(json, channels, json.size(), context, "colour channels");
    out = Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
