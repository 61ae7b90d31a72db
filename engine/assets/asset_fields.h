#pragma once
// AssetFields is what a Describe receives: the class names each of its fields, and the visitor reads
// the ones the JSON holds into the members. A member keeps its construction default when its key is
// absent (unless it is Required); a key no call names is an error once Describe is done.
//
//     void Describe(AssetFields& f) override {
//         f.Required("levelName", levelName);
//         f.Field("maxSpeed", maxSpeed);
//         f.Field("panels", panels);
//     }
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_field_type.h"
#include "engine/assets/container_field_types.h"
#include "engine/assets/math_field_types.h"
#include "engine/assets/scalar_field_types.h"

namespace engine {

class AssetFields {
public:
    // `object` must be a JSON object and outlive the visitor.
    AssetFields(const nlohmann::json& object, AssetReadContext& context);
    AssetFields(const AssetFields&) = delete;
    AssetFields& operator=(const AssetFields&) = delete;

    template <class T>
    void Field(std::string_view key, T& member) {
        Visit(key, member, false);
    }
    template <class T>
    void Required(std::string_view key, T& member) {
        Visit(key, member, true);
    }

    // True when the JSON holds the key, for a class that reads one of two spellings of a field.
    bool Has(std::string_view key) const;
    AssetReadContext& Context() { return context_; }

    // Throws for keys that no Field or Required named, other than the `reserved` ones.
    void CheckUnknownKeys(std::initializer_list<std::string_view> reserved = {}) const;

private:
    template <class T>
    void Visit(std::string_view key, T& member, bool required) {
        const nlohmann::json* value = Find(key, required);
        if (!value) return;
        auto scope = context_.Key(key);
        ReadAssetValue(*value, member, context_);
    }
    // Records the key as known; the value, or nullptr when absent (an error when required).
    const nlohmann::json* Find(std::string_view key, bool required);

    const nlohmann::json& object_;
    AssetReadContext& context_;
    std::vector<std::string> known_;
};

}  // namespace engine

#include "engine/assets/asset_reference_field.h"
#include "engine/assets/record_field_type.h"
