/*
 * Checks that a mask contains a layer when the bit at the layer number modulo 32 is set, with a
 * table of mask, layer and expected answer fed through one parameterised test.
 */
#include "game/utility/layer_mask_extension.h"

#include <gtest/gtest.h>

namespace {

using engine::LayerMask;
using Vorn::Extensions::LayerMaskExtension;

struct LayerCase {
    int32_t mask;
    int32_t layer;
    bool contains;
};

class LayerMaskContainsTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerMaskContainsTest, TestsBitLayerModulo32) {
    EXPECT_EQ(LayerMaskExtension::Contains(LayerMask{GetParam().mask}, GetParam().layer),
              GetParam().contains);
}

// Layer 33 wraps to bit 1, so it is in 0b0010 but not in 0b0001. Layer -1 wraps to bit 31, the one
// bit set in INT32_MIN.
INSTANTIATE_TEST_SUITE_P(Table, LayerMaskContainsTest,
                         ::testing::Values(LayerCase{0b0001, 0, true}, LayerCase{0b0001, 1, false},
                                           LayerCase{0b0100, 2, true}, LayerCase{0b0010, 33, true},
                                           LayerCase{0b0001, 32, true}, LayerCase{0b0001, 33, false},
                                           LayerCase{INT32_MIN, 31, true}, LayerCase{INT32_MIN, -1, true},
                                           LayerCase{INT32_MIN, 30, false}, LayerCase{0, 5, false},
                                           LayerCase{-1, 17, true}));

}  // namespace
