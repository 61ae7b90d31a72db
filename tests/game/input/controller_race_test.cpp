// A game controller, attached as an SDL virtual joystick and read through SDL's own event queue, drives a
// race of the booted game: the right trigger is the held finger, the left stick steers, a double press
// of the trigger fires NOS, and the game's haptics rumble the pad.
#include <gtest/gtest.h>

#include "../../engine/platform/virtual_pad.h"
#include "../../support/game_world.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/platform/sdl_input.h"
#include "game/core/game_classes_references.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_speed_controller.h"
#include "game/ui/menu_manager.h"

namespace {

class ControllerRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        Frames(90);
        ASSERT_TRUE(GameClassesReferences::Instance) << "no level was loaded";
        ASSERT_TRUE(engine::Input::gamepad().connected());
    }

    // As the window platform runs: SDL's pending events to the input before every frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            testing_support::SdlControllers::PumpInto(input);
            world.app.RunFrame();
        }
    }
    static PlayerSpeedController& Speed() {
        return GameClassesReferences::Instance.Checked()
            .PlayerComponentInfos.Checked()
            .PlayerSpeedController.Checked();
    }
    static engine::FloatingJoystick& Steering() {
        return Vorn::Managers::MainManager::Instance()->MenuManager()->SteeringJoystick.Checked();
    }

    testing_support::SdlControllers sdl;  // first: SDL quits after everything that used it
    testing_support::GameWorld world;
    engine::SdlInput input;
    testing_support::VirtualPad pad;
};

TEST_F(ControllerRaceTest, TheTriggerDrivesTheRaceAndTheStickSteers) {
    engine::Haptics::ClearPlayed();
    EXPECT_FALSE(Vorn::Managers::MainManager::Instance()->GameManager()->startGame);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(3);
    EXPECT_TRUE(Vorn::Managers::MainManager::Instance()->GameManager()->startGame)
        << "the first pull starts the race, as a first touch does";
    const float early = Speed().GetSpeed();
    Frames(90);
    EXPECT_GT(Speed().GetSpeed(), early + 1.0f) << "the held trigger is the throttle";
    EXPECT_FALSE(pad.rumbles().empty()) << "the press's haptic reaches the pad";

    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(2);
    EXPECT_GT(Steering().Horizontal(), 0.9f);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frames(2);
    EXPECT_LT(Steering().Horizontal(), -0.9f);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(2);
    EXPECT_EQ(Steering().Horizontal(), 0.0f);

    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frames(60);
    EXPECT_EQ(Speed().SpeedMultiplier, 0.0f) << "released, no throttle";
}

TEST_F(ControllerRaceTest, ADoublePressOfTheTriggerFiresNos) {
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(30);
    Speed().AddNos(100.0f);
    for (int press = 0; press < 2; ++press) {
        pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        Frames(3);
        pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        Frames(3);
    }
    Frames(10);
    EXPECT_TRUE(Speed().usingNosNow());
    EXPECT_LT(Speed().CurrentNos, 100.0f);
}

}  // namespace
