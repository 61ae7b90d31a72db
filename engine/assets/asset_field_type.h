#pragma once
// The extension point for field types. A type becomes readable from asset JSON by specialising
// AssetFieldType with a static Read that either fills the value or calls context.Fail:
//
//     template <> struct engine::AssetFieldType<TemplateHandle> {
//         static void Read(const nlohmann::json& json, TemplateHandle& out, AssetReadContext& context);
//     };
//
// Readers of containers call ReadAssetValue for their elements with the path extended by
// context.Index or context.Key, so that an error deep inside still names where it is.
#include <nlohmann/json.hpp>

#include "engine/assets/asset_read_context.h"

namespace engine {

template <class T>
struct AssetFieldType;

template <class T>
concept AssetFieldReadable = requires(const nlohmann::json& json, T& value, AssetReadContext& context) {
    AssetFieldType<T>::Read(json, value, context);
};

template <class T>
void ReadAssetValue(const nlohmann::json& json, T& out, AssetReadContext& context) {
    static_assert(AssetFieldReadable<T>,
                  "not a field type of data assets: specialise engine::AssetFieldType for it, or give a "
                  "record a member `void Describe(engine::AssetFields&)`");
    AssetFieldType<T>::Read(json, out, context);
}

}  // namespace engine
