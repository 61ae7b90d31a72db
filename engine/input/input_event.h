#pragma once
// One raw input event as a platform reports it. Positions are screen pixels with the origin at the
// bottom-left of the screen (a platform whose y runs downward flips it before pushing), stick y is
// positive up. Build events with the named constructors below.
#include <cstdint>

#include "engine/core/math/types.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"

namespace engine {

enum class PointerDevice : uint8_t {
    Mouse,  // `pointerId` is the button: 0 left, 1 right, 2 middle
    Touch,  // `pointerId` is the platform's finger id, any value that stays fixed while it is down
};

struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerMove,  // for the mouse, the button is ignored: the cursor moved
        PointerUp,
        PointerCancel,  // a touch the system took away; for the mouse the same as PointerUp
        KeyDown,
        KeyUp,
        GamepadAxis,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadConnected,
        GamepadDisconnected,
    };

    Type type = Type::PointerMove;
    PointerDevice device = PointerDevice::Mouse;
    int64_t pointerId = 0;
    Vec2 position{0.0f};
    KeyCode key = KeyCode::None;
    GamepadAxis axis = GamepadAxis::LeftStickX;
    GamepadButton button = GamepadButton::South;
    float value = 0.0f;

    static InputEvent MouseDown(int button, Vec2 position) {
        return Pointer(Type::PointerDown, PointerDevice::Mouse, button, position);
    }
    static InputEvent MouseUp(int button, Vec2 position) {
        return Pointer(Type::PointerUp, PointerDevice::Mouse, button, position);
    }
    static InputEvent MouseMove(Vec2 position) {
        return Pointer(Type::PointerMove, PointerDevice::Mouse, 0, position);
    }
    static InputEvent TouchDown(int64_t finger, Vec2 position) {
        return Pointer(Type::PointerDown, PointerDevice::Touch, finger, position);
    }
    static InputEvent TouchMove(int64_t finger, Vec2 position) {
        return Pointer(Type::PointerMove, PointerDevice::Touch, finger, position);
    }
    static InputEvent TouchUp(int64_t finger, Vec2 position) {
        return Pointer(Type::PointerUp, PointerDevice::Touch, finger, position);
    }
    static InputEvent TouchCancel(int64_t finger) {
        return Pointer(Type::PointerCancel, PointerDevice::Touch, finger, Vec2{0.0f});
    }
    static InputEvent Key(KeyCode key, bool down) {
        InputEvent e;
        e.type = down ? Type::KeyDown : Type::KeyUp;
        e.key = key;
        return e;
    }
    static InputEvent PadAxis(GamepadAxis axis, float value) {
        InputEvent e;
        e.type = Type::GamepadAxis;
        e.axis = axis;
        e.value = value;
        return e;
    }
    static InputEvent PadButton(GamepadButton button, bool down) {
        InputEvent e;
        e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
        e.button = button;
        return e;
    }
    static InputEvent PadConnection(bool connected) {
        InputEvent e;
        e.type = connected ? Type::GamepadConnected : Type::GamepadDisconnected;
        return e;
    }

private:
    static InputEvent Pointer(Type type, PointerDevice device, int64_t id, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.device = device;
        e.pointerId = id;
        e.position = position;
        return e;
    }
};

}  // namespace engine
