#pragma once
// ScriptedInput: presses, drags, keys and stick values for tests and the built-in driver. They go
// through the same queue as a platform's events and are applied at the next frame's input phase, so
// scripted play reads exactly like a player's. Pointers are touches (which also drive mouse button 0
// and mousePosition).
#include <array>
#include <cstdint>

#include "engine/core/math/types.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

namespace engine {

class InputSystem;

class ScriptedInput {
public:
    // Without a system the running application's is used at every call.
    explicit ScriptedInput(InputSystem* system = nullptr) : system_(system) {}

    // `finger` is 0..kFingers-1; others are an ArgumentError.
    void PointerDown(Vec2 position, int finger = 0);
    void PointerMove(Vec2 position, int finger = 0);
    void PointerUp(int finger = 0);  // where the finger last was
    // Down in the next frame, up in the one after.
    void Tap(Vec2 position, int finger = 0);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void KeyPress(KeyCode key);  // down in the next frame, up in the one after

    // A pad event connects the pad if it is not yet.
    void SetGamepadAxis(GamepadAxis axis, float value);
    void GamepadButtonDown(GamepadButton button);
    void GamepadButtonUp(GamepadButton button);
    void SetGamepadConnected(bool connected);

    void Push(const InputEvent& event);

    static constexpr int kFingers = 10;

private:
    InputSystem& Target() const;
    int CheckedFinger(int finger) const;

    InputSystem* system_;
    std::array<Vec2, kFingers> lastPosition_{};
};

}  // namespace engine
