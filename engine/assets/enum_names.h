#pragma once
// Names of enum values, for data files that spell an enum by name. An enum opts in by specialising
// EnumNames with a constexpr array `names`, either of the names in value order starting at 0:
//
//     template <> struct engine::EnumNames<LoadType> {
//         static constexpr std::array names{"Single", "Additive"};
//     };
//
// or, for enums whose values are not 0, 1, 2, ..., of EnumName pairs:
//
//     template <> struct engine::EnumNames<Lane> {
//         static constexpr std::array names{EnumName{Lane::Left, "Left"}, EnumName{Lane::Right, "Right"}};
//     };
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

namespace detail {
template <class E, class Entry>
constexpr E EnumEntryValue(const Entry& entry, size_t index) {
    if constexpr (std::is_convertible_v<Entry, std::string_view>) {
        return static_cast<E>(index);
    } else {
        return entry.value;
    }
}
template <class Entry>
constexpr std::string_view EnumEntryName(const Entry& entry) {
    if constexpr (std::is_convertible_v<Entry, std::string_view>) {
        return entry;
    } else {
        return entry.name;
    }
}
}  // namespace detail

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (detail::EnumEntryName(names[i]) == name) return detail::EnumEntryValue<E>(names[i], i);
    }
    return std::nullopt;
}

// The name of a value; empty when the value has none.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (detail::EnumEntryValue<E>(names[i], i) == value) return detail::EnumEntryName(names[i]);
    }
    return {};
}

}  // namespace engine
