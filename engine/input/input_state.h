#pragma once
// The state behind the static Input calls. Only InputSystem writes it.
#include <array>
#include <bitset>
#include <cstdint>

#include "engine/core/math/types.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine::detail {

constexpr int kMaxTouches = 10;
constexpr int kMouseButtons = 3;

struct TouchSlot {
    int64_t platformId = 0;
    Touch touch;
    Vec2 previous{0.0f};   // the position at the start of the frame being applied
    bool began = false;    // within the frame being applied
    bool ended = false;    // within the frame being applied (Ended or Canceled)
    bool primary = false;  // the finger that drives mouse button 0
};

struct VirtualAxisState {
    float eased = 0.0f;
    float keys = 0.0f;   // -1, 0 or 1 from the keys held
    float stick = 0.0f;  // after the dead zone
};

enum class VirtualButton : uint8_t { Jump, Submit, Cancel, Count };

struct InputState {
    std::bitset<kKeyCodeCount> keys;
    std::bitset<kKeyCodeCount> keysPrevious;
    std::bitset<kKeyCodeCount> keysChanged;
    std::bitset<kMouseButtons> mouseDevice;  // the mouse's own buttons
    std::bitset<kMouseButtons> mouseDeviceChanged;
    std::bitset<kMouseButtons> mouse;  // the mouse's buttons with the primary finger on button 0
    std::bitset<kMouseButtons> mousePrevious;
    Vec2 mousePosition{0.0f};
    std::array<TouchSlot, kMaxTouches> touches{};
    int touchCount = 0;
    Gamepad gamepad;
    VirtualAxisState horizontal;
    VirtualAxisState vertical;
    std::bitset<static_cast<int>(VirtualButton::Count)> buttons;
    std::bitset<static_cast<int>(VirtualButton::Count)> buttonsPrevious;
};

InputState& GlobalInputState();

}  // namespace engine::detail
