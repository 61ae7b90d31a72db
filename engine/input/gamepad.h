#pragma once
// The state of the first connected game controller, laid out as the common two-stick pad.
#include <bitset>
#include <cstdint>

#include "engine/core/math/types.h"

namespace engine {

enum class GamepadAxis : uint8_t {
    LeftStickX,
    LeftStickY,  // positive up
    RightStickX,
    RightStickY,   // positive up
    LeftTrigger,   // 0..1
    RightTrigger,  // 0..1
    Count,
};

// Face buttons are named by their place: South is the bottom one ("A" on most pads).
enum class GamepadButton : uint8_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    LeftStickPress,
    RightStickPress,
    Start,
    Select,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

class Gamepad {
public:
    bool connected() const { return connected_; }
    // Sticks in -1..1 per axis, y up; triggers in 0..1. All zero while disconnected.
    Vec2 leftStick() const { return {axes_[0], axes_[1]}; }
    Vec2 rightStick() const { return {axes_[2], axes_[3]}; }
    float leftTrigger() const { return axes_[4]; }
    float rightTrigger() const { return axes_[5]; }
    float axis(GamepadAxis axis) const;

    bool GetButton(GamepadButton button) const;
    // True for exactly the frame the button went down (or up).
    bool GetButtonDown(GamepadButton button) const;
    bool GetButtonUp(GamepadButton button) const;

private:
    friend class InputSystem;
    static constexpr int kButtons = static_cast<int>(GamepadButton::Count);
    static constexpr int kAxes = static_cast<int>(GamepadAxis::Count);

    bool connected_ = false;
    float axes_[kAxes] = {};
    std::bitset<kButtons> buttons_;
    std::bitset<kButtons> previous_;
    std::bitset<kButtons> changed_;  // changed by an event of the frame being applied
};

}  // namespace engine
