// The player's speed and NOS on a real level: the double tap, the burn and its refill, the speed goals
// of the throttle, the road and the steering.
#include <gtest/gtest.h>

#include <cmath>

#include "booted_race.h"
#include "engine/core/time.h"
#include "game/race/player_input_listener.h"
#include "game/race/road_checker.h"

namespace {

using race_test::BootedRaceTest;
using race_test::EventRecorder;

using PlayerSpeedTest = BootedRaceTest;

// Press times in seconds from the start of the case, and the number of double-tap events they
// should raise.
struct TapCase {
    std::vector<float> pressAt;
    int doubleTaps;
};

TEST_F(PlayerSpeedTest, PressesCloserThanTheWindowMakeADoubleTap) {
    // A gap of 0.2 s counts and one of 0.32 s does not, so the window ends between them. Three
    // presses 0.2 s apart give two double taps, because the middle press closes one pair and opens
    // the next.
    const TapCase cases[] = {{{0.0f, 0.2f}, 1}, {{0.0f, 0.32f}, 0}, {{0.0f, 0.2f, 0.4f}, 2}, {{0.0f, 1.0f}, 0}};
    auto* listener = Player().GetComponent<PlayerInputListener>();
    ASSERT_NE(listener, nullptr);
    for (const TapCase& c : cases) {
        // A fresh listener for each case, starting long after any earlier press.
        auto& fresh = Player().gameObject().AddComponent<PlayerInputListener>();
        fresh.SetEnabled(false);
        EventRecorder taps(EventTypes::PlayerDoubleTap);
        const float start = engine::Time::time();
        // Runs whole frames until the press is due. At 60 frames a second 0.2 s falls on frame 12,
        // and the small margin keeps float rounding from adding a thirteenth, which would widen
        // the gap.
        for (float at : c.pressAt) {
            while (engine::Time::time() - start < at - 1e-4f) RunFrames(1);
            fresh.OnPointerDown();
        }
        EXPECT_EQ(taps.count, c.doubleTaps) << "presses: " << c.pressAt.size();
        engine::Object::DestroyImmediate(&fresh);
    }
}

TEST_F(PlayerSpeedTest, AFillBeyondTheCapIsLostAndAnnounced) {
    EventRecorder nos(EventTypes::PlayerNosValue);
    // The 150 is cut to the cap of 100, and the event carries the reserve as a share of that cap,
    // hence 1.0.
    Speed().AddNos(150.0f);
    EXPECT_EQ(Speed().CurrentNos, 100.0f);
    ASSERT_EQ(nos.values.size(), 1u);
    EXPECT_FLOAT_EQ(nos.values.back(), 1.0f);
    // A negative fill drains the reserve and stops at the lower bound: 100 - 250 gives 0, not
    // -150.
    Speed().AddNos(-250.0f);
    EXPECT_EQ(Speed().CurrentNos, 0.0f);
}

TEST_F(PlayerSpeedTest, ABurnUsesTheReserveUpAndEndsAtExactlyZero) {
    Speed().AddNos(10.0f);
    EventRecorder nos(EventTypes::PlayerNosValue);
    EventRecorder started(EventTypes::PlayerUsingNos);
    EventRecorder stopped(EventTypes::PlayerStopUsingNos);
    // The length of a burn is the reserve over the drain rate: 10 units at 20 a second would last
    // 0.5 s.
    const float expected = 10.0f / Data().UsedNosPerSec;
    const float start = engine::Time::time();
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    EXPECT_EQ(started.count, 1);
    EXPECT_TRUE(Speed().usingNosNow());
    // A second double tap during the burn changes nothing.
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    EXPECT_EQ(started.count, 1);
    while (stopped.count == 0 && engine::Time::time() - start < expected + 1.0f) RunFrames(1);
    // The loop above gives up one second after the expected end, so a burn that does not stop
    // fails here instead of hanging the run.
    ASSERT_EQ(stopped.count, 1);
    EXPECT_NEAR(engine::Time::time() - start, expected, 0.05f);
    EXPECT_EQ(Speed().CurrentNos, 0.0f);
    ASSERT_FALSE(nos.values.empty());
    EXPECT_EQ(nos.values.back(), 0.0f);
    // The last reserve event must come before the stop event, so whoever hears the stop has
    // already been told that the reserve is empty.
    EXPECT_LT(nos.order.back(), stopped.order.back());
    // With the reserve empty a double tap is ignored.
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    EXPECT_EQ(started.count, 1);
}

TEST_F(PlayerSpeedTest, TheThrottleDrivesTheCarAndReleasingItLetsTheCarCoastDown) {
    input.PointerDown(engine::Vec2(540.0f, 400.0f));
    world.RunSeconds(6.0);
    const float driving = Speed().GetSpeed();
    EXPECT_GT(driving, 0.6f * Data().MaxSpeed);
    EXPECT_LE(Speed().TargetSpeed(), Data().MaxSpeed + 1e-3f);
    input.PointerUp();
    world.RunSeconds(3.0);
    EXPECT_LT(Speed().GetSpeed(), 0.7f * driving);
}

TEST_F(PlayerSpeedTest, DuringABurnTheCarGainsTowardTheBoostedTopEvenWithTheFingerUp) {
    Speed().AddNos(100.0f);
    input.PointerDown(engine::Vec2(540.0f, 400.0f));
    world.RunSeconds(1.0);
    input.PointerUp();
    RunFrames(2);
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    const float before = Speed().TargetSpeed();
    world.RunSeconds(2.0);
    // The reserve of 100 has to outlast the two seconds, or the comparison below would be made
    // after the burn. That holds for drain rates below 50 a second.
    ASSERT_TRUE(Speed().usingNosNow());
    EXPECT_GT(Speed().TargetSpeed(), before);
    // Zero with the finger up shows that the gain in target speed does not come from the throttle.
    EXPECT_EQ(Speed().SpeedMultiplier, 0.0f);
}

TEST_F(PlayerSpeedTest, OffTheRoadTheGoalIsTheRoadFactorOfTheTopSpeed) {
    // Lift the car far off to the side: the checker sees it off the road.
    input.PointerDown(engine::Vec2(540.0f, 400.0f));
    RunFrames(2);
    const engine::SplineSample& at = *Driver().SplineInfos;
    const float width = Level().LevelInfo->RoadWidths;
    // The reference refers to the driver's own sample, so the new position is worked out before
    // further frames run: the road width plus 6 units to the right, and 1 up.
    Body().SetPosition(at.position + at.right * (width + 6.0f) + engine::Vec3(0.0f, 1.0f, 0.0f));
    RunFrames(3);
    RoadChecker& road = Player().PlayerRoadChecker.Checked();
    EXPECT_FALSE(road.IsRoad);
    EXPECT_FLOAT_EQ(Speed().SpeedMultiplierOther, 0.95f);
    // The road factor and the steering factor multiply: a steering factor of 0.9 would give 0.95
    // times 0.9, which is 0.855.
    EXPECT_NEAR(Speed().LastSpeedMultiplier(), 0.95f * Speed().leftRightBlendSpeedMultiplier, 1e-5f);
}

}  // namespace
