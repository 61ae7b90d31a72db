// The speed lines and the speed look, driven by PlayerSpeed events on the real bus.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "game/vehicle/post_processing_controller.h"
#include "game/vehicle/speed_fx.h"
#include "vehicle_test_support.h"

namespace vehicle_test {
namespace {

class SpeedFxTest : public ::testing::Test {
protected:
    SpeedFxTest() {
        world.data.MaxSpeed = 50.0f;
        engine::GameObject& lines = world.car->CreateChild("SpeedLines");
        fx = &lines.AddComponent<engine::ParticleSystem>();
        speedFx = &lines.AddComponent<SpeedFx>();
        speedFx->fx = fx;
    }

    // Raises the speed until the effect plays; answers how many raises that took (0 = never in 1000).
    int RaisesUntilPlaying(float speed) {
        // The cap makes a start that never comes show up as 0 instead of hanging the test.
        for (int i = 1; i <= 1000; ++i) {
            world.RaiseSpeed(speed);
            if (speedFx->Playing()) return i;
        }
        return 0;
    }

    PlayerCarWorld world;
    engine::ParticleSystem* fx = nullptr;
    SpeedFx* speedFx = nullptr;
};

TEST_F(SpeedFxTest, TheFirstSlowStepStopsTheEffectThatPlaysAtTheStart) {
    speedFx->Initialize();
    fx->Play();
    world.RaiseSpeed(10.0f);
    EXPECT_FALSE(speedFx->Playing());
    EXPECT_FALSE(fx->isPlaying());
    // Stopping also writes a simulation speed of 2 to the system, whatever the component's own
    // value is.
    EXPECT_EQ(fx->main.simulationSpeed, 2.0f);

    // Stopped already: further slow steps leave the system alone.
    fx->main.simulationSpeed = 1.0f;
    world.RaiseSpeed(3.0f);
    // The 1 set above acts as a marker: a second stop would have written 2 over it.
    EXPECT_EQ(fx->main.simulationSpeed, 1.0f);
}

// 60 with a top speed of 50 aims at (60 - 10) / 50 x 5 = 5, closing the physics step's share of the gap
// per event: at the game's 0.01 s step 0.05, 0.0995, ..., 0.293 stay below 0.3 and the seventh starts
// the lines.
TEST_F(SpeedFxTest, FastStepsStartTheLinesOnceTheSimulationSpeedPassesThreeTenthsAndHeadForFive) {
    speedFx->Initialize();
    // A slow event first makes sure the count begins with the effect stopped and the simulation
    // speed at 0.
    world.RaiseSpeed(0.0f);
    const float step = engine::Time::fixedDeltaTime();
    EXPECT_EQ(RaisesUntilPlaying(60.0f), 7);
    // Each event leaves (1 - step) of the gap to 5, so seven leave that factor to the seventh
    // power. With a step of 0.01 this gives 5 x (1 - 0.932), about 0.34.
    EXPECT_NEAR(speedFx->SimTime(), 5.0f * (1.0f - std::pow(1.0f - step, 7.0f)), 1e-5f);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->main.simulationSpeed, speedFx->SimTime());

    for (int i = 0; i < 2000; ++i) world.RaiseSpeed(60.0f);
    EXPECT_NEAR(speedFx->SimTime(), 5.0f, 1e-3f);
    EXPECT_NEAR(fx->main.simulationSpeed, 5.0f, 1e-3f);
}

TEST_F(SpeedFxTest, AtTenOrBelowTheSimulationSpeedFallsAndTheLinesStopBelowThreeTenths) {
    speedFx->Initialize();
    // Enough events to come close to 5: at a step of 0.01 the value is about 4.97.
    for (int i = 0; i < 500; ++i) world.RaiseSpeed(60.0f);
    ASSERT_TRUE(fx->isPlaying());
    int raises = 0;
    // A speed of 10 aims at 0, so each event takes off the step's share of what is left. From 4.97
    // that needs about 280 events at a step of 0.01, well inside the cap.
    while (fx->isPlaying() && raises < 1000) {
        world.RaiseSpeed(10.0f);
        ++raises;
        if (fx->isPlaying()) {
            EXPECT_EQ(fx->main.simulationSpeed, speedFx->SimTime());
        }
    }
    EXPECT_LT(speedFx->SimTime(), 0.3f);
    // The value was still at least 0.3 before the event that stopped the lines, and one event
    // removes only the step's share, so it cannot end below 0.297 at a step of 0.01.
    EXPECT_GE(speedFx->SimTime(), 0.3f * (1.0f - engine::Time::fixedDeltaTime()));
    EXPECT_EQ(fx->main.simulationSpeed, 2.0f);
    EXPECT_FALSE(speedFx->Playing());
}

TEST_F(SpeedFxTest, ListensUntilTheLevelEndsAndRefusesASpeedWithoutARecord) {
    speedFx->Initialize();
    // The listener needs the event's arguments, and its error travels through the bus to whoever
    // raised the event.
    EXPECT_THROW(world.registry->eventManager->InvokeEvent(EventTypes::PlayerSpeed, nullptr),
                 engine::NullReferenceError);

    world.registry->eventManager->InvokeEvent(EventTypes::LevelFinish, nullptr);
    world.RaiseSpeed(60.0f);
    // One event at 60 would have lifted the value above 0, so 0 shows that the listener is gone.
    EXPECT_EQ(speedFx->SimTime(), 0.0f);
}

TEST_F(SpeedFxTest, InitialiseWithoutAnEffectFails) {
    speedFx->fx = nullptr;
    EXPECT_THROW(speedFx->Initialize(), engine::NullReferenceError);
}

class PostProcessingControllerTest : public ::testing::Test {
protected:
    PostProcessingControllerTest() {
        engine::GameObject& look = world.car->CreateChild("SpeedLook");
        volume = &look.AddComponent<engine::PostProcessVolume>();
        controller = &look.AddComponent<PostProcessingController>();
        controller->SpeedVolume = volume;
    }

    PlayerCarWorld world;
    engine::PostProcessVolume* volume = nullptr;
    PostProcessingController* controller = nullptr;
};

TEST_F(PostProcessingControllerTest, TheWeightIsTheShareOfTheTopSpeedWithNos) {
    world.data.MaxSpeed = 40.0f;
    world.data.NossAppendSpeed = 20.0f;
    controller->Initialize();
    struct {
        float speed;
        float weight;
    } cases[] = {{0.0f, 0.0f}, {15.0f, 0.25f}, {30.0f, 0.5f}, {60.0f, 1.0f}, {90.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        world.RaiseSpeed(c.speed);
        EXPECT_FLOAT_EQ(volume->weight(), c.weight);
    }
}

TEST_F(PostProcessingControllerTest, NoTopSpeedMeansNoLookAndTheListenerEndsWithTheLevel) {
    world.data.MaxSpeed = 0.0f;
    world.data.NossAppendSpeed = 0.0f;
    controller->Initialize();
    world.RaiseSpeed(30.0f);
    // With a top speed of 0 the share would be a division by zero; the weight has to come out as 0
    // instead.
    EXPECT_EQ(volume->weight(), 0.0f);

    // With a real top speed again, a listener still attached could set 30 / 60 = 0.5, so a weight
    // of 0 afterwards speaks for its removal.
    world.data.MaxSpeed = 60.0f;
    world.registry->eventManager->InvokeEvent(EventTypes::LevelRestart, nullptr);
    world.RaiseSpeed(30.0f);
    EXPECT_EQ(volume->weight(), 0.0f);
}

}  // namespace
}  // namespace vehicle_test
