#pragma once
// Plain records: any struct with a member `void Describe(AssetFields&)` reads from a JSON object,
// with the same checks as a data asset (required fields, unknown keys).
#include <type_traits>

#include "engine/assets/asset_fields.h"

namespace engine {

class DataAsset;

template <class T>
concept AssetRecord = !std::is_base_of_v<DataAsset, T> && requires(T & record, AssetFields& fields) {
    record.Describe(fields);
};

template <AssetRecord T>
struct AssetFieldType<T> {
    static void Read(const nlohmann::json& json, T& out, AssetReadContext& context) {
        AssetFields fields(json, context);
        out.Describe(fields);
        fields.CheckUnknownKeys();
    }
};

}  // namespace engine
