#pragma once
// A set of layers (0..31) as a bit mask, as designers pick them for casts and triggers.
#include <cstdint>

namespace engine {

struct LayerMask {
    int32_t value = 0;

    constexpr bool Contains(int layer) const {
        return (static_cast<uint32_t>(value) >> (static_cast<uint32_t>(layer) & 31u)) & 1u;
    }
    static constexpr LayerMask Everything() { return LayerMask{-1}; }
    static constexpr LayerMask Of(int layer) {
        return LayerMask{static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u))};
    }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
