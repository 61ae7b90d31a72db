#pragma once
// The IDs that address the records of a PlayerPrefsManager. An ID reaches the record whose PrefName
// is the ID's member name ("int1"); a value that is not a member is named by its decimal digits.
#include <array>
#include <cstdint>
#include <string>

#include "engine/assets/enum_names.h"

namespace Vorn::Managers {

enum class PrefStringID : int32_t { string1 = 0 };
enum class PrefFloatID : int32_t { float1 = 0 };
enum class PrefIntID : int32_t { int1 = 0 };

// "int1" for PrefIntID::int1, "7" for the value 7.
std::string PrefIdName(PrefStringID id);
std::string PrefIdName(PrefFloatID id);
std::string PrefIdName(PrefIntID id);

}  // namespace Vorn::Managers

template <>
struct engine::EnumNames<Vorn::Managers::PrefStringID> {
    static constexpr std::array names{"string1"};
};
template <>
struct engine::EnumNames<Vorn::Managers::PrefFloatID> {
    static constexpr std::array names{"float1"};
};
template <>
struct engine::EnumNames<Vorn::Managers::PrefIntID> {
    static constexpr std::array names{"int1"};
};
