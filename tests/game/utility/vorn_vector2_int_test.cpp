/*
 * Tests a pair of 32-bit integers: its conversion from and to a float vector, and its addition.
 * Converting from floats drops the fraction and saturates at the int32 limits, while adding wraps
 * around.
 */
#include "game/utility/vorn_vector2_int.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Vec2;
using Vorn::Utility::VornVector2Int;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct TruncateCase {
    Vec2 from;
    int32_t x, y;
};

class FromVector2Test : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(FromVector2Test, TruncatesTowardZero) {
    const TruncateCase& c = GetParam();
    EXPECT_EQ(VornVector2Int(c.from), VornVector2Int(c.x, c.y));
    // Starting from 7, which no case expects, shows up a component the setter fails to write.
    VornVector2Int v(7, 7);
    v.SetFromVector2(c.from);
    EXPECT_EQ(v, VornVector2Int(c.x, c.y));
}

// 2147483648 is one past kMax and saturates, while -2147483648 is exactly kMin and fits. NaN
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FromVector2Test,
    ::testing::Values(
        TruncateCase{{-1.7f, 2.9f}, -1, 2}, TruncateCase{{0.99f, -0.99f}, 0, 0},
        TruncateCase{{3.0f, -3.0f}, 3, -3},
        // Beyond the int32 range and NaN, where a plain conversion is undefined.
        TruncateCase{{3e9f, -3e9f}, kMax, kMin}, TruncateCase{{2147483648.0f, -2147483648.0f}, kMax, kMin},
        TruncateCase{
            {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}, 0, kMax}));

TEST(VornVector2IntTest, GivesItsComponentsAsFloats) {
    // 16777216 is 2^24; up to there a float holds every integer exactly, so the comparison can be
    // exact.
    EXPECT_EQ(VornVector2Int(-4, 16777216).GetVector2(), Vec2(-4.0f, 16777216.0f));
    EXPECT_EQ(VornVector2Int().GetVector2(), Vec2(0.0f, 0.0f));
}

TEST(VornVector2IntTest, AddsComponentwiseAndWrapsOnOverflow) {
    VornVector2Int v(3, -5);
    v.Add(VornVector2Int(10, 2));
    EXPECT_EQ(v, VornVector2Int(13, -3));
    VornVector2Int edge(kMax, kMin);
    edge.Add(VornVector2Int(1, -1));
    EXPECT_EQ(edge, VornVector2Int(kMin, kMax));
}

}  // namespace
