#pragma once
// Comparisons for the math tests. Rotations are compared by what they do to the three axes, so that
// q and -q count as equal and no function under test is used to judge another.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/string_cast.hpp>

#include "engine/core/math/types.h"

namespace math_test {

inline testing::AssertionResult VecNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-5f) {
    const engine::Vec3 d = glm::abs(actual - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << glm::to_string(actual) << " is not within " << tolerance << " of " << glm::to_string(expected);
}

inline testing::AssertionResult VecNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-5f) {
    return VecNear(engine::Vec3(actual, 0.0f), engine::Vec3(expected, 0.0f), tolerance);
}

inline testing::AssertionResult SameRotation(engine::Quat actual, engine::Quat expected,
                                             float tolerance = 1e-4f) {
    const engine::Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const engine::Vec3& axis : axes) {
        if (!VecNear(actual * axis, expected * axis, tolerance)) {
            return testing::AssertionFailure()
                   << glm::to_string(actual) << " does not rotate like " << glm::to_string(expected)
                   << " (axis " << glm::to_string(axis) << " goes to " << glm::to_string(actual * axis)
                   << " instead of " << glm::to_string(expected * axis) << ")";
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult IsUnit(engine::Quat q, float tolerance = 1e-5f) {
    const float length = glm::length(q);
    if (std::abs(length - 1.0f) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << glm::to_string(q) << " has length " << length;
}

}  // namespace math_test
