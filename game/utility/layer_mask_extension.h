#pragma once
// LayerMaskExtension: whether a layer mask holds a layer.
#include <cstdint>

#include "engine/core/layer_mask.h"

namespace Vorn::Extensions {

class LayerMaskExtension {
public:
    // Tests bit (layer modulo 32) of the mask, as a shift by the layer would: layer 33 is bit 1 and
    // layer -1 is bit 31.
    static constexpr bool Contains(engine::LayerMask mask, int32_t layer) {
        return (static_cast<uint32_t>(mask.value) >> (static_cast<uint32_t>(layer) & 31u)) & 1u;
    }
};

}  // namespace Vorn::Extensions
