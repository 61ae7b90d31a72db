/*
 * Reads gradients and their keys from JSON. The key readers treat each key as a small record
 * through AssetFields, and the gradient reader reaches them through the vectors of keys. Both
 * gradient forms assign the result only once everything was read, so a failed read leaves the
 * member as it was.
 */
#include "engine/assets/gradient_field_type.h"

#include <fmt/format.h>

#include "engine/assets/asset_fields.h"
#include "engine/core/errors.h"

namespace engine {

void AssetFieldType<GradientColorKey>::Read(const nlohmann::json& json, GradientColorKey& out,
                                            AssetReadContext& context) {
    AssetFields fields(json, context);
    fields.Required("color", out.color);
    fields.Required("time", out.time);
    fields.CheckUnknownKeys();
}

void AssetFieldType<GradientAlphaKey>::Read(const nlohmann::json& json, GradientAlphaKey& out,
                                            AssetReadContext& context) {
    AssetFields fields(json, context);
    fields.Required("alpha", out.alpha);
    fields.Required("time", out.time);
    fields.CheckUnknownKeys();
}

void AssetFieldType<Gradient>::Read(const nlohmann::json& json, Gradient& out, AssetReadContext& context) {
    if (json.is_array()) {
        if (json.size() != 2) {
            context.Fail(fmt::format("expected a gradient of two colours, got an array of {}", json.size()));
        }
        Color ends[2];
        for (size_t i = 0; i < 2; ++i) {
            auto scope = context.Index(i);
            ReadAssetValue(json[i], ends[i], context);
        }
        out = Gradient(ends[0], ends[1]);
        return;
    }
    if (!json.is_object()) context.FailExpected("a gradient (an object of keys or two colours)", json);

    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    AssetFields fields(json, context);
    fields.Required("colors", colors);
    // Asks for the key rather than testing for an empty list: "alphas": [] goes to SetKeys as it
    // is and is not filled from the colours.
    const bool hasAlphas = fields.Has("alphas");
    fields.Field("alphas", alphas);
    fields.CheckUnknownKeys();
    if (!hasAlphas) {
        // A colour with alpha 0.5 at time 0.25 gives the alpha key {0.5, 0.25}. This has to come
        // before colors is moved from below.
        for (const GradientColorKey& key : colors) alphas.push_back({key.color.a, key.time});
    }
    try {
        Gradient gradient;
        gradient.SetKeys(std::move(colors), std::move(alphas));
        out = std::move(gradient);
    } catch (const ArgumentError& e) {
        // Throws again as ArgumentError, now with the file and the JSON path in front of the
        // reason.
        context.Fail(e.what());
    }
}

}  // namespace engine
