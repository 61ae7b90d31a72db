#pragma once
// Field types for booleans, numbers, strings and enums. Numbers are checked, never wrapped or cut:
// an integer field refuses fractions and values outside its type, a float field values it cannot hold.
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/assets/asset_field_type.h"
#include "engine/assets/enum_names.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
// Range-checked integer reads, widened to 64 bits; `bits` names the type in errors ("int32").
int64_t ReadSignedInteger(const nlohmann::json& json, int64_t min, int64_t max, int bits,
                          AssetReadContext& context);
uint64_t ReadUnsignedInteger(const nlohmann::json& json, uint64_t max, int bits, AssetReadContext& context);
double ReadNumber(const nlohmann::json& json, double maxMagnitude, std::string_view typeName,
                  AssetReadContext& context);

template <class I>
I ReadInteger(const nlohmann::json& json, AssetReadContext& context) {
    using Limits = std::numeric_limits<I>;
    if constexpr (std::is_signed_v<I>) {
        return static_cast<I>(
            ReadSignedInteger(json, Limits::min(), Limits::max(), Limits::digits + 1, context));
    } else {
        return static_cast<I>(ReadUnsignedInteger(json, Limits::max(), Limits::digits, context));
    }
}

std::string_view ReadEnumName(const nlohmann::json& json, std::string_view enumName,
                              AssetReadContext& context);
[[noreturn]] void FailEnumName(std::string_view given, std::string_view enumName, std::string_view choices,
                               AssetReadContext& context);

template <class T>
concept PlainInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;
}  // namespace detail

template <>
struct AssetFieldType<bool> {
    static void Read(const nlohmann::json& json, bool& out, AssetReadContext& context);
};

template <detail::PlainInteger I>
struct AssetFieldType<I> {
    static void Read(const nlohmann::json& json, I& out, AssetReadContext& context) {
        out = detail::ReadInteger<I>(json, context);
    }
};

template <>
struct AssetFieldType<float> {
    static void Read(const nlohmann::json& json, float& out, AssetReadContext& context);
};

template <>
struct AssetFieldType<double> {
    static void Read(const nlohmann::json& json, double& out, AssetReadContext& context);
};

template <>
struct AssetFieldType<std::string> {
    static void Read(const nlohmann::json& json, std::string& out, AssetReadContext& context);
};

// Enums with names are read by name only; the others by their integer value.
template <class E>
requires std::is_enum_v<E>
struct AssetFieldType<E> {
    static void Read(const nlohmann::json& json, E& out, AssetReadContext& context) {
        if constexpr (NamedEnum<E>) {
            const std::string enumName = ShortTypeName(typeid(E));
            std::string_view given = detail::ReadEnumName(json, enumName, context);
            if (auto value = EnumFromName<E>(given)) {
                out = *value;
                return;
            }
            std::string choices;
            for (const auto& entry : EnumNames<E>::names) {
                if (!choices.empty()) choices += ", ";
                choices += detail::EnumEntryName(entry);
            }
            detail::FailEnumName(given, enumName, choices, context);
        } else {
            out = static_cast<E>(detail::ReadInteger<std::underlying_type_t<E>>(json, context));
        }
    }
};

}  // namespace engine
