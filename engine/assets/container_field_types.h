#pragma once
// Field types for containers of any readable type. A container in the JSON replaces the default of
// the member as a whole; elements are not merged with it.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_field_type.h"

namespace engine {

namespace detail {
[[noreturn]] void FailArrayLength(size_t expected, size_t got, AssetReadContext& context);
}  // namespace detail

template <class T, class Allocator>
struct AssetFieldType<std::vector<T, Allocator>> {
    static void Read(const nlohmann::json& json, std::vector<T, Allocator>& out, AssetReadContext& context) {
        if (!json.is_array()) context.FailExpected("an array", json);
        std::vector<T, Allocator> values(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            auto scope = context.Index(i);
            if constexpr (std::is_same_v<T, bool>) {
                // vector<bool> hands out proxies, not bool&.
                bool value = false;
                ReadAssetValue(json[i], value, context);
                values[i] = value;
            } else {
                ReadAssetValue(json[i], values[i], context);
            }
        }
        out = std::move(values);
    }
};

template <class T, size_t N>
struct AssetFieldType<std::array<T, N>> {
    static void Read(const nlohmann::json& json, std::array<T, N>& out, AssetReadContext& context) {
        if (!json.is_array()) context.FailExpected("an array", json);
        if (json.size() != N) detail::FailArrayLength(N, json.size(), context);
        for (size_t i = 0; i < N; ++i) {
            auto scope = context.Index(i);
            ReadAssetValue(json[i], out[i], context);
        }
    }
};

// null reads as no value; an absent key keeps the member's default like any other field.
template <class T>
struct AssetFieldType<std::optional<T>> {
    static void Read(const nlohmann::json& json, std::optional<T>& out, AssetReadContext& context) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        T value{};
        ReadAssetValue(json, value, context);
        out = std::move(value);
    }
};

template <class T, class Compare, class Allocator>
struct AssetFieldType<std::map<std::string, T, Compare, Allocator>> {
    using Map = std::map<std::string, T, Compare, Allocator>;
    static void Read(const nlohmann::json& json, Map& out, AssetReadContext& context) {
        if (!json.is_object()) context.FailExpected("an object", json);
        Map values;
        for (const auto& [key, element] : json.items()) {
            auto scope = context.Key(key);
            ReadAssetValue(element, values[key], context);
        }
        out = std::move(values);
    }
};

}  // namespace engine
