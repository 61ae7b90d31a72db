/*
 * Answers queries on the pad state that InputSystem writes, deriving press and release edges by
 * comparing this frame's button bits with the previous frame's.
 */
#include "engine/input/gamepad.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace engine {

namespace {
// Runs before each lookup because neither the float array nor the bitset's operator[] checks its
// index; Count itself is rejected too.
template <class E>
int Checked(E value, int count, const char* what) {
    int index = static_cast<int>(value);
    if (index < 0 || index >= count) throw ArgumentError(fmt::format("{} {} does not exist", what, index));
    return index;
}
}  // namespace

float Gamepad::axis(GamepadAxis axis) const { return axes_[Checked(axis, kAxes, "gamepad axis")]; }

bool Gamepad::GetButton(GamepadButton button) const {
    return buttons_[Checked(button, kButtons, "gamepad button")];
}

bool Gamepad::GetButtonDown(GamepadButton button) const {
    int b = Checked(button, kButtons, "gamepad button");
    return buttons_[b] && !previous_[b];
}

bool Gamepad::GetButtonUp(GamepadButton button) const {
    int b = Checked(button, kButtons, "gamepad button");
    return !buttons_[b] && previous_[b];
}

}  // namespace engine
