#pragma once
// FloatingJoystick: the on-screen joystick that appears where the primary pointer goes down inside its
// input area. Its base stays at the press, the knob follows the pointer within the handle radius, and
// on release the knob snaps back and the value returns to zero. Without a pointer drag, the
// "Horizontal" and "Vertical" axes (arrows, A/D, W/S, the left stick) move it, so desktop play steers
// the same value.
//
// It holds state only; whoever draws it reads isPressed(), basePosition() and knobPosition(). It reads
// input right after the input phase, so fixed steps and Updates of the same frame see the new value.
#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/screen.h"
#include "engine/core/signal.h"

namespace engine {

enum class JoystickAxes : uint8_t { Both, Horizontal, Vertical };

class FloatingJoystick : public Behaviour {
public:
    // Screen pixels, origin bottom-left. By default the whole screen, following its size.
    ScreenRect inputArea() const;
    void SetInputArea(const ScreenRect& area);  // ArgumentError for a negative size
    void UseWholeScreen();

    // Largest distance of the knob from the base, in pixels (> 0).
    float handleRadius() const { return handleRadius_; }
    void SetHandleRadius(float pixels);
    // Below this length (0..1) the value reads as zero.
    float deadZone() const { return deadZone_; }
    void SetDeadZone(float deadZone);
    // Which axes the knob may move along.
    JoystickAxes axes() const { return axes_; }
    void SetAxes(JoystickAxes axes) { axes_ = axes; }
    // Whether the virtual axes drive the value while no pointer drags it.
    bool keyboardInput() const { return keyboardInput_; }
    void SetKeyboardInput(bool value) { keyboardInput_ = value; }
    // Asked with the screen position of every press inside the area; false refuses it (for example a
    // press that the user interface took). None accepts every press.
    void SetPressFilter(std::function<bool(Vec2)> filter) { pressFilter_ = std::move(filter); }

    // While off, presses are ignored and the value is zero; turning it off releases a held joystick
    // without telling onRelease, and a press held while off does not resume when it is turned on.
    bool inputEnabled() const { return inputEnabled_; }
    void SetInputEnabled(bool enabled);

    // Each -1..1; zero inside the dead zone.
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }
    bool isPressed() const { return pressed_; }
    // Where the base appeared (the centre of the area before the first press) and where the knob is.
    Vec2 basePosition() const;
    Vec2 knobPosition() const;

    // Value zero, knob on the base, not pressed. A pointer still held is ignored until it goes up.
    void Reset();

    // Every accepted press, with the base position.
    Signal<Vec2> onPress;
    // Every release of an accepted press.
    Signal<> onRelease;
    // The first accepted press after the joystick was made or ArmFirstPress was called, before onPress.
    Signal<Vec2> onFirstPress;
    void ArmFirstPress() { firstPressArmed_ = true; }
    bool firstPressArmed() const { return firstPressArmed_; }
    // Counts a press that did not come from the pointer (a key, a pad trigger) as the first press: when
    // armed and taking input, disarms and emits onFirstPress at `position`. The joystick itself stays
    // released. Returns whether it fired.
    bool TakeFirstPress(Vec2 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Process();
    void Press(Vec2 position);
    void Follow(Vec2 pointer);
    void FollowAxes();
    void Release();
    Vec2 Constrain(Vec2 offset) const;
    Vec2 Shape(Vec2 value) const;

    ScreenRect area_;
    bool wholeScreen_ = true;
    float handleRadius_ = 100.0f;
    float deadZone_ = 0.05f;
    JoystickAxes axes_ = JoystickAxes::Both;
    bool keyboardInput_ = true;
    bool inputEnabled_ = true;
    std::function<bool(Vec2)> pressFilter_;

    bool pressed_ = false;
    bool placed_ = false;  // the base has been put somewhere by a press
    bool firstPressArmed_ = true;
    Vec2 base_{0.0f};
    Vec2 offset_{0.0f};  // knob from base, pixels
    Vec2 value_{0.0f};
    uint64_t connection_ = 0;
};

}  // namespace engine
