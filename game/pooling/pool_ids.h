#pragma once
// The pooled kinds. Entry i of the pool table is kind i, and each entry's poolName is its member's name.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/enum_names.h"

enum class PoolID : int32_t {
    Currency = 0,
    CurrencyDropElement = 1,
    CurrencyText = 2,
    CarFrictionVFX = 3,
    NitroCollectBlue = 4,
    NitroCollectOrange = 5,
};

template <>
struct engine::EnumNames<PoolID> {
    static constexpr std::array names{"Currency",       "CurrencyDropElement", "CurrencyText",
                                      "CarFrictionVFX", "NitroCollectBlue",    "NitroCollectOrange"};
};

inline constexpr int32_t kPoolIdCount = int32_t(engine::EnumNames<PoolID>::names.size());

// The member's name; "" for a value outside the enumeration.
constexpr std::string_view PoolIdName(PoolID id) {
    const auto index = static_cast<int32_t>(id);
    return index >= 0 && index < kPoolIdCount ? std::string_view(engine::EnumNames<PoolID>::names[index])
                                              : std::string_view();
}
