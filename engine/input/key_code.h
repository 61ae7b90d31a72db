#pragma once
// Keys of a keyboard by their place on a US layout. Platforms map the physical position of a key, not
// the character it types, so that the steering keys sit under the same fingers on any layout.
#include <cstdint>

namespace engine {

// clang-format off
enum class KeyCode : uint8_t {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    Minus, Equals, Comma, Period, Slash,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    KeypadEnter,
    Count,  // not a key: the number of key codes
};
// clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

}  // namespace engine
