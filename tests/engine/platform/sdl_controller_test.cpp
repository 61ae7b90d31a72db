// Game controllers through SDL's own game-controller subsystem, with virtual joysticks standing in for
// the pads: hot-plug through SDL's event queue, sticks, triggers and buttons, and the rumble.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/haptics.h"
#include "engine/platform/sdl_input.h"
#include "virtual_pad.h"

namespace engine {
namespace {

// Joins SDL, the application and the input so that a change on a virtual pad travels the whole
// way: pad, SDL event queue, SdlInput, then the Input calls a game makes. Pads are locals of the
// tests, so they are detached before the fixture shuts SDL down.
class SdlControllerTest : public ::testing::Test {
protected:
    SdlControllerTest() {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }

    // What a window platform does once per frame: every pending SDL event to the input, then the frame.
    void Frame() {
        // Events go in before the frame runs, so that the frame already sees them.
        sdl.PumpInto(input);
        app.RunFrame();
    }

    testing_support::SdlControllers sdl;  // first: SDL quits after everything that used it
    Application app;
    SdlInput input;
};

TEST_F(SdlControllerTest, APadPluggedInDrivesAndLeavesWhenUnplugged) {
    EXPECT_FALSE(Input::gamepad().connected());
    testing_support::VirtualPad pad;
    Frame();
    ASSERT_TRUE(Input::gamepad().connected()) << "opened from SDL's added event";
    EXPECT_EQ(input.controllerId(), pad.instanceId());

    // Full deflection in SDL's units. SDL's y axis points down, so -32768 has to come out as +1.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_EQ(Input::gamepad().leftStick(), Vec2(1, 1)) << "stick y positive up";
    EXPECT_EQ(Input::gamepad().rightTrigger(), 1.0f);
    EXPECT_EQ(Input::gamepad().leftTrigger(), 0.0f);
    EXPECT_TRUE(Input::gamepad().GetButtonDown(GamepadButton::Start));
    EXPECT_TRUE(Input::GetHold()) << "the right trigger is the held finger";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);

    // Half and quarter deflection: -16384 / 32768 = -0.5 and 8192 / 32767 is just over 0.25, hence
    // the tolerance. A quarter pull is too little to count as holding.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -16384);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8192);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_NEAR(Input::gamepad().leftStick().x, -0.5f, 1e-3f);
    EXPECT_NEAR(Input::gamepad().rightTrigger(), 0.25f, 1e-3f);
    EXPECT_FALSE(Input::GetHold());
    EXPECT_TRUE(Input::gamepad().GetButtonUp(GamepadButton::Start));
    EXPECT_TRUE(Input::gamepad().GetButton(GamepadButton::South));

    // Detaching alone changes nothing in the input; the removal arrives with the events of the
    // next frame. The stick was at -0.5 until then and has to fall back to zero.
    pad.Detach();
    Frame();
    EXPECT_FALSE(Input::gamepad().connected());
    EXPECT_EQ(Input::gamepad().leftStick(), Vec2(0, 0));
    EXPECT_EQ(input.controllerId(), -1);
}

TEST_F(SdlControllerTest, HapticsRumbleThePadThatDrives) {
    testing_support::VirtualPad pad;
    Frame();
    Haptics::Play(HapticPreset::Failure);
    EXPECT_TRUE(Haptics::LastRumbled());
    Haptics::Play(HapticPreset::MediumImpact);
    // The pad notes a rumble as soon as SDL is asked for it, so no frame is needed in between. The
    // sizes are asserted first because the entries are indexed next.
    ASSERT_EQ(pad.rumbles().size(), 2u);
    EXPECT_GT(pad.rumbles()[0].low, pad.rumbles()[0].high) << "the failure buzz is on the heavy motor";
    EXPECT_GT(pad.rumbles()[1].high, 0);

    pad.Detach();
    // Lets the input learn of the removal before the next rumble is tried.
    Frame();
    Haptics::Play(HapticPreset::Failure);
    EXPECT_FALSE(Haptics::LastRumbled()) << "no pad left";
}

TEST_F(SdlControllerTest, TheNextPadTakesOverWhenTheDrivingOneGoes) {
    testing_support::VirtualPad first;
    testing_support::VirtualPad second;
    Frame();
    ASSERT_EQ(input.controllerId(), first.instanceId()) << "the first one connected drives";
    // Moved while the other pad drives, and not touched again. After the handover no new axis
    // event comes, so the value has to be read from the pad itself.
    second.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame();
    EXPECT_EQ(Input::gamepad().leftStick().x, 0.0f) << "the other pad is not reported";

    first.Detach();
    Frame();
    EXPECT_EQ(input.controllerId(), second.instanceId());
    EXPECT_TRUE(Input::gamepad().connected());
    EXPECT_EQ(Input::gamepad().leftStick().x, 1.0f) << "its stick, held already, counts";
    Haptics::Play(HapticPreset::MediumImpact);
    EXPECT_EQ(second.rumbles().size(), 1u);
    // The list belongs to the test's pad object and can still be read after the pad was detached.
    EXPECT_TRUE(first.rumbles().empty());
}

}  // namespace
}  // namespace engine
