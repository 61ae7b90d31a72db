/*
 * Tests two helpers: a clamped linear remap between two ranges, and a search for the transform
 * nearest to a point. The remap runs from a plain table of values and needs no engine. The search
 * needs real transforms, so its fixture builds on the headless application and creates one object
 * per position. It is called with raw pointers and with checked references, and both must throw on
 * an entry that no longer has, or never had, an object behind it.
 */
#include "game/utility/vorn_mathf.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "utility_test_support.h"

namespace {

using engine::Vec3;
using Vorn::Utility::VornMathf;

struct RemapCase {
    float value, x1, y1, x2, y2;
    float expected;
};

class RemapTest : public ::testing::TestWithParam<RemapCase> {};

TEST_P(RemapTest, MapsClampedOntoTheOutputRange) {
    const RemapCase& c = GetParam();
    EXPECT_FLOAT_EQ(VornMathf::Remap(c.value, c.x1, c.y1, c.x2, c.y2), c.expected);
}

// The value's share of the input range is applied to the output range. With a falling input, (2 -
// 10) / (0 - 10) = 0.8. With a falling output, 2.5 / 10 = 0.25 and 200 - 0.25 * 100 = 175. An
// empty input range has no share to compute and gives the start of the output.
INSTANTIATE_TEST_SUITE_P(Table, RemapTest,
                         ::testing::Values(RemapCase{5, 0, 10, 100, 200, 150},     // inside
                                           RemapCase{-3, 0, 10, 100, 200, 100},    // below: clamped
                                           RemapCase{15, 0, 10, 100, 200, 200},    // above: clamped
                                           RemapCase{7, 2, 2, 0, 1, 0},            // empty input range
                                           RemapCase{2, 10, 0, 0, 1, 0.8f},        // falling input range
                                           RemapCase{2.5f, 0, 10, 200, 100, 175},  // falling output range
                                           RemapCase{0, -1, 1, -4, 4, 0}));

class FindClosestTest : public utility_test::AppTest {
protected:
    // Each call creates a new object, so the pointer is good only until that object is destroyed.
    engine::Transform* At(Vec3 position) {
        engine::Transform& t = MakeObject().transform();
        t.SetPosition(position);
        return &t;
    }
};

TEST_F(FindClosestTest, FindsTheNearestAndKeepsTheEarlierOfEquals) {
    const Vec3 here{0, 0, 0};
    engine::Transform* far = At({0, 0, 9});
    engine::Transform* left = At({-2, 0, 0});
    engine::Transform* right = At({2, 0, 0});
    engine::Transform* above = At({0, 3, 0});
    // left and right are both 2 away, so only their order in the list decides between them.
    EXPECT_EQ(VornMathf::FindClosest(here, std::vector{far, left, right, above}), left);
    EXPECT_EQ(VornMathf::FindClosest(here, std::vector{far, right, left, above}), right);
    EXPECT_EQ(VornMathf::FindClosest(here, std::vector{far}), far);
    // Distances count from the given point, not the origin: far is 8 away, above about 10.3.
    EXPECT_EQ(VornMathf::FindClosest(Vec3{0, 8, 9}, std::vector{left, right, above, far}), far);
}

TEST_F(FindClosestTest, TakesCheckedHandlesToo) {
    engine::Transform* near = At({1, 0, 0});
    engine::Transform* gone = At({0, 0, 0});
    std::vector<engine::Ref<engine::Transform>> list{At({5, 0, 0}), near};
    EXPECT_EQ(VornMathf::FindClosest(Vec3{0, 0, 0}, list), near);

    // The dead entry stood exactly on the search point, and comes after a valid candidate. It must
    // throw, neither winning with distance 0 nor being skipped.
    list.push_back(gone);
    engine::Object::DestroyImmediate(&gone->gameObject());
    EXPECT_THROW(VornMathf::FindClosest(Vec3{0, 0, 0}, list), engine::NullReferenceError);
}

TEST_F(FindClosestTest, RefusesAnEmptyListAndNoneEntries) {
    EXPECT_THROW(VornMathf::FindClosest(Vec3{}, std::vector<engine::Transform*>{}), engine::IndexError);
    // The valid entry comes first, so having a candidate already does not excuse the null one.
    EXPECT_THROW(VornMathf::FindClosest(Vec3{}, std::vector<engine::Transform*>{At({1, 0, 0}), nullptr}),
                 engine::NullReferenceError);
}

}  // namespace
