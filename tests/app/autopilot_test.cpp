// The built-in driver's steering law: it heads for its line and eases off before it gets there.
#include <gtest/gtest.h>

#include "app/autopilot.h"

namespace {

using app::Autopilot;

TEST(AutopilotSteering, SteersTowardTheLineAndNoFurther) {
    EXPECT_EQ(Autopilot::SteerToward(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_GT(Autopilot::SteerToward(-5.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_LT(Autopilot::SteerToward(5.0f, 0.0f, 0.0f), 0.0f);
    // Moving toward the line fast enough, it already counter-steers.
    EXPECT_LT(Autopilot::SteerToward(-3.0f, 10.0f, 0.0f), 0.0f);
}

TEST(AutopilotSteering, NeverAsksMoreThanTheJoystickGives) {
    for (float lateral : {-100.0f, -20.0f, 20.0f, 100.0f}) {
        const float value = Autopilot::SteerToward(lateral, 0.0f, 0.0f);
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}

}  // namespace
