/*
 * Serves the static read side of input from two process-wide objects, the InputState defined here
 * and the HoldState kept with InputSystem. InputSystem fills both during its frame step, and the
 * calls here only look values up or compare them with the previous frame's copy. Numbers and names
 * coming from callers are turned into checked indices first, so a bad one throws ArgumentError or
 * IndexError before an array is touched.
 */
#include "engine/input/input.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/input/input_state.h"
#include "engine/input/input_system.h"

namespace engine {

namespace detail {
// A function-local static is built on the first call, so code running during static initialization
// can use it; InputSystem's constructor and destructor assign a fresh InputState to it.
InputState& GlobalInputState() {
    static InputState state;
    return state;
}
}  // namespace detail

namespace {

using detail::GlobalInputState;
using detail::VirtualButton;

int CheckedMouseButton(int button) {
    if (button < 0 || button >= detail::kMouseButtons)
        throw ArgumentError(
            fmt::format("mouse button {} is outside 0..{}", button, detail::kMouseButtons - 1));
    return button;
}

// Index 0 passes this check, yet ApplyKey ignores it, so it always reads as not held.
int CheckedKey(KeyCode key) {
    int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCodeCount)
        throw ArgumentError(fmt::format("key code {} is not a key", index));
    return index;
}

// Returns a reference into the global state, so both getters see the values the last EndFrame
// left. The match is exact and case-sensitive.
const detail::VirtualAxisState& Axis(std::string_view name) {
    auto& state = GlobalInputState();
    if (name == "Horizontal") return state.horizontal;
    if (name == "Vertical") return state.vertical;
    throw ArgumentError(fmt::format("input axis '{}' is not set up", name));
}

int Button(std::string_view name) {
    if (name == "Jump") return static_cast<int>(VirtualButton::Jump);
    if (name == "Submit") return static_cast<int>(VirtualButton::Submit);
    if (name == "Cancel") return static_cast<int>(VirtualButton::Cancel);
    throw ArgumentError(fmt::format("input button '{}' is not set up", name));
}

float FartherFromZero(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

bool Input::GetMouseButton(int button) { return GlobalInputState().mouse[CheckedMouseButton(button)]; }

bool Input::GetMouseButtonDown(int button) {
    auto& s = GlobalInputState();
    int b = CheckedMouseButton(button);
    return s.mouse[b] && !s.mousePrevious[b];
}

bool Input::GetMouseButtonUp(int button) {
    auto& s = GlobalInputState();
    int b = CheckedMouseButton(button);
    return !s.mouse[b] && s.mousePrevious[b];
}

Vec2 Input::mousePosition() { return GlobalInputState().mousePosition; }

int Input::touchCount() { return GlobalInputState().touchCount; }

// Indices follow the current list of slots and shift when an ended touch leaves; follow one finger
// across frames by its fingerId.
Touch Input::GetTouch(int index) {
    auto& s = GlobalInputState();
    if (index < 0 || index >= s.touchCount)
        throw IndexError(fmt::format("touch index {} is outside 0..{}", index, s.touchCount - 1));
    return s.touches[static_cast<size_t>(index)].touch;
}

bool Input::GetKey(KeyCode key) { return GlobalInputState().keys[CheckedKey(key)]; }

bool Input::GetKeyDown(KeyCode key) {
    auto& s = GlobalInputState();
    int k = CheckedKey(key);
    return s.keys[k] && !s.keysPrevious[k];
}

bool Input::GetKeyUp(KeyCode key) {
    auto& s = GlobalInputState();
    int k = CheckedKey(key);
    return !s.keys[k] && s.keysPrevious[k];
}

bool Input::anyKey() {
    auto& s = GlobalInputState();
    return s.keys.any() || s.mouse.any();
}

// `now & ~before` keeps just the bits that rose this frame, so a key held since earlier does not
// count.
bool Input::anyKeyDown() {
    auto& s = GlobalInputState();
    return (s.keys & ~s.keysPrevious).any() || (s.mouse & ~s.mousePrevious).any();
}

float Input::GetAxis(std::string_view name) {
    const auto& axis = Axis(name);
    return FartherFromZero(axis.eased, axis.stick);
}

float Input::GetAxisRaw(std::string_view name) {
    const auto& axis = Axis(name);
    return FartherFromZero(axis.keys, axis.stick);
}

bool Input::GetButton(std::string_view name) { return GlobalInputState().buttons[Button(name)]; }

bool Input::GetButtonDown(std::string_view name) {
    auto& s = GlobalInputState();
    int b = Button(name);
    return s.buttons[b] && !s.buttonsPrevious[b];
}

bool Input::GetButtonUp(std::string_view name) {
    auto& s = GlobalInputState();
    int b = Button(name);
    return !s.buttons[b] && s.buttonsPrevious[b];
}

const Gamepad& Input::gamepad() { return GlobalInputState().gamepad; }

bool Input::GetHold() { return detail::GlobalHoldState().held; }

bool Input::GetHoldDown() {
    const auto& hold = detail::GlobalHoldState();
    return hold.held && !hold.previous;
}

bool Input::GetHoldUp() {
    const auto& hold = detail::GlobalHoldState();
    return !hold.held && hold.previous;
}

}  // namespace engine
