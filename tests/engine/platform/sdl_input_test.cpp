/*
 * Feeds hand-built SDL events to SdlInput and checks what the engine's Input reports after the
 * next frame. Handle turns an event into pending input, and running a frame makes it visible as
 * touches, mouse buttons or keys. Two conversions run through the tests: mouse positions come in
 * window units and finger positions as fractions of the window, and both end up as pixels counted
 * from the bottom left. Events that only repeat or copy another are taken but must leave nothing
 * pending.
 */
#include "engine/platform/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {

// A running headless application whose input comes from SDL's events, built here as a window would
// deliver them.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
        // An 800 x 1200 pixel drawable on a window of 400 x 600 units: a high-DPI display.
        sdl.SetScreen(800, 1200, 2.0f);
    }

    void Frame() { app.RunFrame(); }

    // The helpers expect Handle to return true, which means that the event was taken. That also
    // holds for events which are then dropped, such as copies and key repeats, so the tests look
    // at the pending count for those.
    void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        EXPECT_TRUE(sdl.Handle(e));
    }
    void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        EXPECT_TRUE(sdl.Handle(e));
    }
    // Position as SDL gives it for touches: 0 to 1 across and down the window. The default device
    // stands for a real touch screen.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(sdl.Handle(e));
    }
    void Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        EXPECT_TRUE(sdl.Handle(e));
    }

    // The order matters: the application comes first, so that there is a current input system for
    // the reference below it to bind to.
    Application app;
    InputSystem& system = InputSystem::Current();
    SdlInput sdl;
};

TEST_F(SdlInputTest, TheLeftButtonIsTheFingerAtFlippedPixelPositions) {
    // 100 units are 200 pixels; 150 units from the top are 300 pixels, and 1200 - 300 = 900 from
    // the bottom.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 150);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 900)) << "twice the units, y from the bottom";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(200, 900));
    EXPECT_TRUE(Input::GetHoldDown()) << "the throttle of a race";

    Motion(150, 100);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 1000));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), Vec2(300, 1000));

    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 100);
    // A lifted touch stays for one frame as Ended, and the frame after that no longer has it.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Without a button held the cursor is the mouse's own, and so are the other buttons.
    Motion(0, 0);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(0, 1200));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersAreTouchesTogether) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.25f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // 0.25 * 800 = 200 across, and (1 - 0.75) * 1200 = 300 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 300));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(400, 900));
    EXPECT_EQ(Input::mousePosition(), Vec2(200, 300)) << "the first finger is the pointer";

    Finger(SDL_FINGERMOTION, 8, 0.75f, 0.5f);
    // Finger 7 goes up in the same frame in which finger 8 moves. It keeps index 0 for that frame,
    // and finger 8 takes the index one frame later.
    Finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(600, 600));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, WhatSdlSynthesisesCountsOnce) {
    // SDL can report a touch as a mouse as well, and a mouse as a touch, and marks such copies
    // with these special device ids. Counting both would make two touches out of one.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID);
    Motion(20, 20, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(system.pendingCount(), 0u);

    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
    // The mouse copy of that finger: 200, 300 units is the middle of the window, just like 0.5,
    // 0.5.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 300, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1) << "the finger, not its mouse copy";
}

TEST_F(SdlInputTest, KeysGoByTheirPlaceAndRepeatsAreDropped) {
    struct Case {
        SDL_Scancode code;
        KeyCode key;
    };
    // Scancodes name the place of a key, whatever letter the keyboard layout puts there.
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_D, KeyCode::D},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        Key(SDL_KEYDOWN, c.code);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        // Held keys make SDL send further key-down events marked as repeats. Letting one through
        // could report the key as newly pressed again.
        Key(SDL_KEYDOWN, c.code, 1);
        EXPECT_EQ(system.pendingCount(), 0u) << "a repeat";
        Frame();
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        // Released before the next case, so that no two keys of the table are down together.
        Key(SDL_KEYUP, c.code);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "D steers right";
    Key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK);
    EXPECT_EQ(system.pendingCount(), 0u) << "a key the engine has no code for";
}

// While the window has no focus, the release events may go elsewhere, and a button would stay down
// for good. So the loss of focus itself lets go of everything held.
TEST_F(SdlInputTest, ALostFocusReleasesWhatIsHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Frame();
    // The mouse came first and is touch 0; the finger is touch 1.
    ASSERT_EQ(Input::touchCount(), 2);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(sdl.Handle(e)) << "the window platform handles it as well";
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // Releases that arrive late, for input already let go, must not bring a touch back. Two frames
    // give any ended touch the time to disappear.
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
