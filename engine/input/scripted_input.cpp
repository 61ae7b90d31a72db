/*
 * Turns scripted pointer, key and gamepad calls into InputEvent values and queues them on an input
 * system, which Target looks up again for every event. The pointer calls share a table of last
 * positions, one per finger, so a lift can be reported without being given a place.
 */
#include "engine/input/scripted_input.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/input/input_system.h"

namespace engine {

InputSystem& ScriptedInput::Target() const { return system_ ? *system_ : InputSystem::Current(); }

// Runs while the table index is being formed, so finger 10 throws before a position is stored or
// an event is queued.
int ScriptedInput::CheckedFinger(int finger) const {
    if (finger < 0 || finger >= kFingers)
        throw ArgumentError(fmt::format("scripted finger {} is outside 0..{}", finger, kFingers - 1));
    return finger;
}

void ScriptedInput::PointerDown(Vec2 position, int finger) {
    lastPosition_[static_cast<size_t>(CheckedFinger(finger))] = position;
    Push(InputEvent::TouchDown(finger, position));
}

void ScriptedInput::PointerMove(Vec2 position, int finger) {
    lastPosition_[static_cast<size_t>(CheckedFinger(finger))] = position;
    Push(InputEvent::TouchMove(finger, position));
}

void ScriptedInput::PointerUp(int finger) {
    // The stored position outlives the lift, so a second PointerUp reports the same place again.
    Push(InputEvent::TouchUp(finger, lastPosition_[static_cast<size_t>(CheckedFinger(finger))]));
}

void ScriptedInput::Tap(Vec2 position, int finger) {
    // Both events are queued within this call, down first; nothing here waits for a frame between
    // them.
    PointerDown(position, finger);
    PointerUp(finger);
}

void ScriptedInput::KeyDown(KeyCode key) { Push(InputEvent::Key(key, true)); }

void ScriptedInput::KeyUp(KeyCode key) { Push(InputEvent::Key(key, false)); }

void ScriptedInput::KeyPress(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInput::SetGamepadAxis(GamepadAxis axis, float value) { Push(InputEvent::PadAxis(axis, value)); }

void ScriptedInput::GamepadButtonDown(GamepadButton button) { Push(InputEvent::PadButton(button, true)); }

void ScriptedInput::GamepadButtonUp(GamepadButton button) { Push(InputEvent::PadButton(button, false)); }

void ScriptedInput::SetGamepadConnected(bool connected) { Push(InputEvent::PadConnection(connected)); }

void ScriptedInput::Push(const InputEvent& event) { Target().Push(event); }

}  // namespace engine
