/*
 * Turns pointer drags, or the virtual axes when there is no drag, into a direction of length 0 to
 * 1 and a knob offset in pixels. While enabled it is connected to the input system's onApplied
 * signal, and each emit runs Process, which continues a drag, ends it, starts a new one or falls
 * back to the axes. Filters and listeners are called through Lifecycle::Invoke, after the
 * joystick's own state has been updated for the event.
 */
#include "engine/input/floating_joystick.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/lifecycle.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {

namespace {

// The right and top edges are exclusive, so areas that touch do not both claim a press on their
// border, and an area of zero width or height contains nothing.
bool Contains(const ScreenRect& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Keeps the direction when shortening: (300, 400) has length 500, so a limit of 100 scales it by
// 0.2 to (60, 80). A zero vector is returned as it is, without a division.
Vec2 ClampLength(Vec2 v, float maxLength) {
    float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

}  // namespace

ScreenRect FloatingJoystick::inputArea() const {
    if (wholeScreen_) return ScreenRect{0.0f, 0.0f, float(Screen::width()), float(Screen::height())};
    return area_;
}

void FloatingJoystick::SetInputArea(const ScreenRect& area) {
    bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                  std::isfinite(area.height);
    if (!finite || area.width < 0.0f || area.height < 0.0f)
        throw ArgumentError(fmt::format("joystick input area ({}, {}, {}, {}) has no valid size", area.x,
                                        area.y, area.width, area.height));
    area_ = area;
    wholeScreen_ = false;
}

void FloatingJoystick::UseWholeScreen() { wholeScreen_ = true; }

void FloatingJoystick::SetHandleRadius(float pixels) {
    // Zero must be refused because Follow divides by the radius.
    if (!(std::isfinite(pixels) && pixels > 0.0f))
        throw ArgumentError(fmt::format("joystick handle radius {} must be above 0", pixels));
    handleRadius_ = pixels;
}

void FloatingJoystick::SetDeadZone(float deadZone) {
    if (!(deadZone >= 0.0f && deadZone <= 1.0f))
        throw ArgumentError(fmt::format("joystick dead zone {} is outside 0..1", deadZone));
    deadZone_ = deadZone;
}

void FloatingJoystick::SetInputEnabled(bool enabled) {
    if (!enabled) Reset();
    inputEnabled_ = enabled;
}

Vec2 FloatingJoystick::basePosition() const {
    // Once a press has placed the base it stays there, also after a release or Reset.
    if (placed_) return base_;
    ScreenRect area = inputArea();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

Vec2 FloatingJoystick::knobPosition() const { return basePosition() + offset_; }

void FloatingJoystick::Reset() {
    pressed_ = false;
    offset_ = Vec2{0.0f};
    value_ = Vec2{0.0f};
}

void FloatingJoystick::OnEnable() {
    if (Application* app = Application::Current())
        connection_ = app->System<InputSystem>().onApplied.Connect([this] { Process(); });
}

void FloatingJoystick::OnDisable() {
    // Zero means not connected, as Signal ids start at 1. The listener captures `this`, so it must
    // be removed before the joystick goes away.
    if (connection_ != 0) {
        if (Application* app = Application::Current()) {
            if (auto* system = app->FindSystem<InputSystem>()) system->onApplied.Disconnect(connection_);
        }
        connection_ = 0;
    }
    Reset();
}

void FloatingJoystick::Process() {
    if (!inputEnabled_) return;
    Vec2 pointer = Input::mousePosition();
    if (pressed_) {
        if (Input::GetMouseButton(0)) {
            Follow(pointer);
            return;
        }
        // Processing goes on after the release, so the axes or a new press can take over in the
        // same pass.
        Release();
    }
    if (Input::GetMouseButtonDown(0) && Contains(inputArea(), pointer)) {
        // With a filter set this starts as false, so the press is accepted only if the filter runs
        // and returns true.
        bool accepted = !pressFilter_;
        if (pressFilter_) Lifecycle::Invoke(*this, "pressFilter", [&] { accepted = pressFilter_(pointer); });
        if (accepted) {
            Press(pointer);
            return;
        }
    }
    FollowAxes();
}

void FloatingJoystick::Press(Vec2 position) {
    pressed_ = true;
    placed_ = true;
    base_ = position;
    offset_ = Vec2{0.0f};
    value_ = Vec2{0.0f};
    if (firstPressArmed_) {
        // Disarmed before the emit, so a listener that calls ArmFirstPress arms the next press and
        // is not overwritten.
        firstPressArmed_ = false;
        Lifecycle::Invoke(*this, "onFirstPress", [&] { onFirstPress.Emit(position); });
    }
    Lifecycle::Invoke(*this, "onPress", [&] { onPress.Emit(position); });
}

bool FloatingJoystick::TakeFirstPress(Vec2 position) {
    if (!inputEnabled_ || !firstPressArmed_) return false;
    firstPressArmed_ = false;
    Lifecycle::Invoke(*this, "onFirstPress", [&] { onFirstPress.Emit(position); });
    return true;
}

void FloatingJoystick::Follow(Vec2 pointer) {
    // Locked axes are dropped before clamping. For a horizontal stick with radius 100, a drag of
    // (300, 400) becomes (300, 0) and then (100, 0); clamping first would give only (60, 0).
    offset_ = ClampLength(Constrain(pointer - base_), handleRadius_);
    value_ = Shape(offset_ / handleRadius_);
}

void FloatingJoystick::FollowAxes() {
    if (!keyboardInput_) {
        value_ = offset_ = Vec2{0.0f};
        return;
    }
    // Two axes at full give (1, 1), which Shape shortens to about (0.71, 0.71), so diagonals are
    // no faster than straight lines.
    value_ = Shape(Constrain(Vec2{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}));
    offset_ = value_ * handleRadius_;
}

void FloatingJoystick::Release() {
    pressed_ = false;
    offset_ = Vec2{0.0f};
    value_ = Vec2{0.0f};
    Lifecycle::Invoke(*this, "onRelease", [&] { onRelease.Emit(); });
}

Vec2 FloatingJoystick::Constrain(Vec2 offset) const {
    if (axes_ == JoystickAxes::Horizontal) offset.y = 0.0f;
    if (axes_ == JoystickAxes::Vertical) offset.x = 0.0f;
    return offset;
}

Vec2 FloatingJoystick::Shape(Vec2 value) const {
    value = ClampLength(value, 1.0f);
    // Values past the dead zone are not rescaled: with a zone of 0.05 and a radius of 100, a 4
    // pixel drag reads as zero while a 6 pixel drag reads as 0.06.
    return glm::length(value) < deadZone_ ? Vec2{0.0f} : value;
}

}  // namespace engine
