#pragma once
// References between data assets: a `T*` member where T is a data asset class reads the other
// asset's name (or null for none) and loads it through the same database.
#include <type_traits>

#include "engine/assets/asset_field_type.h"
#include "engine/assets/data_asset.h"

namespace engine {

namespace detail {
// The referenced asset, or nullptr for null. Errors about the reference itself (a bad or missing
// name, a cycle, the wrong type) name the referring file and path.
DataAsset* ResolveAssetReference(const nlohmann::json& json, const AssetKind& kind,
                                 AssetReadContext& context);
}  // namespace detail

template <class T>
requires std::is_base_of_v<DataAsset, T>
struct AssetFieldType<T*> {
    static void Read(const nlohmann::json& json, T*& out, AssetReadContext& context) {
        out = static_cast<T*>(
            detail::ResolveAssetReference(json, AssetKind::Of<std::remove_cv_t<T>>(), context));
    }
};

}  // namespace engine
