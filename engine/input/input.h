#pragma once
// Input: what the player is pressing this frame, read from anywhere as static calls. The state changes
// only in the frame loop's input phase (InputSystem), so every read in one frame agrees, and the
// Down/Up queries are true for exactly the frame in which the change happened.
//
// The primary pointer is the mouse on a desktop and the first finger on a phone. A touch also drives
// mouse button 0 and mousePosition, so code that reads the mouse works on both; the mouse does not
// make touches.
#include <string_view>

#include "engine/core/math/types.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
public:
    // Buttons 0 (left, or the primary finger), 1 (right) and 2 (middle); others are an ArgumentError.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left. Stays where the pointer was last seen.
    static Vec2 mousePosition();

    // Fingers down this frame, plus those that ended in it, in the order they went down.
    static int touchCount();
    static Touch GetTouch(int index);  // IndexError outside 0..touchCount()-1

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / gone down this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Virtual axes "Horizontal" (arrows, A/D, left stick x) and "Vertical" (arrows, W/S, left stick y),
    // -1..1. GetAxis eases the keys toward their target (see VirtualAxisSettings); the stick is not
    // eased. Of keys and stick the one farther from zero wins. An unknown name is an ArgumentError.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Virtual buttons "Jump" (Space, pad South), "Submit" (Return, keypad Enter, pad South) and
    // "Cancel" (Escape, pad East). An unknown name is an ArgumentError.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static const Gamepad& gamepad();

    // The player's hold, the throttle of a race: the primary pointer, Space, or the pad's right trigger
    // pressed beyond half way. Down and Up are true in exactly the frame the combined hold changed, so
    // a finger that lifts while Space is still held changes nothing.
    static bool GetHold();
    static bool GetHoldDown();
    static bool GetHoldUp();
};

}  // namespace engine
