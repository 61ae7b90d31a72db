/*
 * Matches the keys of one JSON object with the names a reader asks for. Find notes each name as it
 * looks it up, and CheckUnknownKeys holds the object's keys against those notes, so it must run
 * after the last field was visited or later fields would count as unknown.
 */
#include "engine/assets/asset_fields.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

AssetFields::AssetFields(const nlohmann::json& object, AssetReadContext& context)
    : object_(object), context_(context) {
    if (!object.is_object()) context.FailExpected("an object", object);
}

bool AssetFields::Has(std::string_view key) const { return object_.contains(key); }

const nlohmann::json* AssetFields::Find(std::string_view key, bool required) {
    known_.emplace_back(key);
    auto it = object_.find(key);
    if (it == object_.end()) {
        if (required) context_.Fail(fmt::format("missing required field '{}'", key));
        return nullptr;
    }
    return &*it;
}

void AssetFields::CheckUnknownKeys(std::initializer_list<std::string_view> reserved) const {
    std::string unknown;
    size_t count = 0;
    for (const auto& [key, value] : object_.items()) {
        bool isKnown = std::find(known_.begin(), known_.end(), key) != known_.end() ||
                       std::find(reserved.begin(), reserved.end(), key) != reserved.end();
        if (isKnown) continue;
        // The count is still 0 at the first key, so two unknown keys read as 'a', 'b'.
        unknown += fmt::format("{}'{}'", count++ ? ", " : "", key);
    }
    if (count == 1) context_.Fail("unknown key " + unknown);
    if (count > 1) context_.Fail("unknown keys " + unknown);
}

}  // namespace engine
