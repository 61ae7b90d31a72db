/*
 * Turns queued raw events into the per-frame state that the Input calls read. ApplyFrame drives
 * it: BeginFrame saves the current state as the previous one, Apply hands each event to the touch,
 * mouse, key or pad handler, and EndFrame derives touch phases, mouse buttons, axes, virtual
 * buttons and the hold from the result. A handler returning false stops the loop and leaves that
 * event and its successors queued. The state is global, and the constructor and destructor reset
 * it, so a new system starts with nothing held.
 */
#include "engine/input/input_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"

namespace engine {

namespace detail {
HoldState& GlobalHoldState() {
    static HoldState state;
    return state;
}
}  // namespace detail

namespace {

// The right trigger counts as held past half its travel, like a pedal pressed down.
constexpr float kTriggerHoldThreshold = 0.5f;

using detail::GlobalInputState;
using detail::InputState;
using detail::TouchSlot;
using detail::VirtualButton;

float MoveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Rescales the rest of the travel so the output starts from 0 at the edge of the dead zone: with
// 0.19, an input of 0.595 gives 0.405 / 0.81 = 0.5. SetAxisSettings keeps the dead zone below 1,
// which keeps the divisor above zero.
float StickAfterDeadZone(float value, float deadZone) {
    float magnitude = std::fabs(value);
    if (magnitude <= deadZone) return 0.0f;
    float scaled = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return value < 0.0f ? -scaled : scaled;
}

void Ease(detail::VirtualAxisState& axis, const VirtualAxisSettings& settings, float deltaTime) {
    if (axis.keys != 0.0f) {
        // A negative product means the eased value still points the other way. With sensitivity 3
        // and a 0.1 s frame, -0.6 toward 1 becomes 0.3 with snap and -0.3 without.
        if (settings.snap && axis.eased * axis.keys < 0.0f) axis.eased = 0.0f;
        axis.eased = MoveTowards(axis.eased, axis.keys, settings.sensitivity * deltaTime);
    } else {
        axis.eased = MoveTowards(axis.eased, 0.0f, settings.gravity * deltaTime);
    }
}

float KeyDirection(const InputState& s, KeyCode positive, KeyCode positiveAlt, KeyCode negative,
                   KeyCode negativeAlt) {
    auto held = [&s](KeyCode k) { return s.keys[static_cast<size_t>(k)]; };
    return float(held(positive) || held(positiveAlt)) - float(held(negative) || held(negativeAlt));
}

// Ended slots stay listed until the next BeginFrame, so they are skipped here; otherwise a
// platform id could match a finger that has already lifted.
TouchSlot* FindActiveTouch(InputState& s, int64_t platformId) {
    for (int i = 0; i < s.touchCount; ++i) {
        auto& slot = s.touches[static_cast<size_t>(i)];
        if (slot.platformId == platformId && !slot.ended) return &slot;
    }
    return nullptr;
}

// Whether a touch that ended in the frame being applied matches `test`.
template <class Test>
bool EndedThisFrame(const InputState& s, Test test) {
    for (int i = 0; i < s.touchCount; ++i) {
        const auto& slot = s.touches[static_cast<size_t>(i)];
        if (slot.ended && test(slot)) return true;
    }
    return false;
}

// Ends after at most touchCount + 1 tries, since each slot uses one id. With 0 and 2 taken it
// returns 1; ids of touches that ended this frame still count as taken.
int LowestFreeFingerId(const InputState& s) {
    for (int id = 0;; ++id) {
        bool used = false;
        for (int i = 0; i < s.touchCount && !used; ++i)
            used = s.touches[static_cast<size_t>(i)].touch.fingerId == id;
        if (!used) return id;
    }
}

// Applies a press or release of one two-state control; false when it already changed this frame.
template <class Bits>
bool ApplySwitch(Bits& held, Bits& changed, size_t index, bool down) {
    // Testing for no change first lets a repeated KeyDown pass without blocking the queue, even in
    // the frame of the press; only a real reversal waits.
    if (held[index] == down) return true;
    if (changed[index]) return false;
    held[index] = down;
    changed[index] = true;
    return true;
}

}  // namespace

InputSystem& InputSystem::Current() { return Application::Checked().System<InputSystem>(); }

InputSystem::InputSystem() {
    GlobalInputState() = InputState{};
    detail::GlobalHoldState() = detail::HoldState{};
    queue_.reserve(256);
    if (auto* app = Application::Current()) {
        hook_ = app->AddHook(
            FramePhase::Input, [this] { ApplyFrame(Time::unscaledDeltaTime()); }, "InputSystem");
        hooked_ = true;
    }
}

InputSystem::~InputSystem() {
    if (hooked_) {
        if (auto* app = Application::Current()) app->RemoveHook(hook_);
    }
    GlobalInputState() = InputState{};
    detail::GlobalHoldState() = detail::HoldState{};
}

void InputSystem::SetAxisSettings(const VirtualAxisSettings& settings) {
    auto rate = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    if (!rate(settings.sensitivity) || !rate(settings.gravity))
        throw ArgumentError(fmt::format("axis sensitivity {} and gravity {} must be finite and not negative",
                                        settings.sensitivity, settings.gravity));
    // Written as a negated range so that NaN, for which these comparisons are false, is rejected
    // as well.
    if (!(settings.stickDeadZone >= 0.0f && settings.stickDeadZone < 1.0f))
        throw ArgumentError(fmt::format("stick dead zone {} is outside 0..1", settings.stickDeadZone));
    axisSettings_ = settings;
}

void InputSystem::Push(const InputEvent& event) { queue_.push_back(event); }

// For a Space press and release queued together, the first call applies the press and keeps the
// release at the front of the queue; the next call applies it.
void InputSystem::ApplyFrame(float deltaTime) {
    BeginFrame();
    size_t end = queue_.size();
    while (head_ < end && Apply(queue_[head_])) ++head_;
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    } else if (head_ > 0) {
        // Drops the applied events and moves the waiting ones to the front in their order, so
        // head_ is 0 again before listeners run and may Push.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    EndFrame(deltaTime);
    onApplied.Emit();
}

// Must run before events are applied: the previous copies are what the Down and Up queries compare
// against, and the cleared changed bits let each control switch once more.
void InputSystem::BeginFrame() {
    auto& s = GlobalInputState();
    s.keysPrevious = s.keys;
    s.keysChanged.reset();
    s.mousePrevious = s.mouse;
    s.mouseDeviceChanged.reset();
    s.gamepad.previous_ = s.gamepad.buttons_;
    s.gamepad.changed_.reset();
    s.buttonsPrevious = s.buttons;
    detail::GlobalHoldState().previous = detail::GlobalHoldState().held;

    int kept = 0;
    for (int i = 0; i < s.touchCount; ++i) {
        auto slot = s.touches[static_cast<size_t>(i)];
        if (slot.ended) continue;
        slot.previous = slot.touch.position;
        slot.began = false;
        s.touches[static_cast<size_t>(kept++)] = slot;
    }
    s.touchCount = kept;
}

bool InputSystem::Apply(const InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
        case T::PointerCancel:
            return event.device == PointerDevice::Touch ? ApplyTouch(event) : ApplyMouse(event);
        case T::KeyDown:
        case T::KeyUp: return ApplyKey(event);
        default: return ApplyPad(event);
    }
}

bool InputSystem::ApplyTouch(const InputEvent& event) {
    using T = InputEvent::Type;
    auto& s = GlobalInputState();
    TouchSlot* slot = FindActiveTouch(s, event.pointerId);
    if (event.type == T::PointerDown) {
        if (slot) return true;
        if (EndedThisFrame(s, [&](const TouchSlot& t) { return t.platformId == event.pointerId; }))
            return false;
        // Primary is decided only here. If the primary finger lifts while a second stays down, the
        // second is not promoted; the next new finger becomes primary.
        bool primary = std::none_of(s.touches.begin(), s.touches.begin() + s.touchCount,
                                    [](const TouchSlot& t) { return t.primary && !t.ended; });
        // Mouse button 0 must not go up and down within one frame.
        if (primary && EndedThisFrame(s, [](const TouchSlot& t) { return t.primary; })) return false;
        // Ended slots still count toward the limit. A refused finger gets no slot, so its later
        // moves and release stop at the null check below.
        if (s.touchCount == detail::kMaxTouches) {
            Log::Warning("a touch beyond {} fingers is ignored", detail::kMaxTouches);
            return true;
        }
        TouchSlot fresh;
        fresh.platformId = event.pointerId;
        fresh.touch.fingerId = LowestFreeFingerId(s);
        fresh.touch.position = event.position;
        fresh.previous = event.position;
        fresh.began = true;
        fresh.primary = primary;
        s.touches[static_cast<size_t>(s.touchCount++)] = fresh;
        if (primary) s.mousePosition = event.position;
        return true;
    }
    if (!slot) return true;
    if (event.type == T::PointerMove) {
        slot->touch.position = event.position;
    } else {
        // The release waits a frame so that Began is reported before Ended.
        if (slot->began) return false;
        slot->ended = true;
        // A cancel keeps the last known position, because TouchCancel carries only a zero one.
        if (event.type == T::PointerUp) slot->touch.position = event.position;
        slot->touch.phase = event.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    }
    if (slot->primary) s.mousePosition = slot->touch.position;
    return true;
}

bool InputSystem::ApplyMouse(const InputEvent& event) {
    using T = InputEvent::Type;
    auto& s = GlobalInputState();
    if (event.type == T::PointerMove) {
        s.mousePosition = event.position;
        return true;
    }
    // Buttons beyond the three we report (side buttons) are ignored.
    if (event.pointerId < 0 || event.pointerId >= detail::kMouseButtons) return true;
    bool down = event.type == T::PointerDown;
    if (!ApplySwitch(s.mouseDevice, s.mouseDeviceChanged, static_cast<size_t>(event.pointerId), down))
        return false;
    if (event.type != T::PointerCancel) s.mousePosition = event.position;
    return true;
}

bool InputSystem::ApplyKey(const InputEvent& event) {
    auto& s = GlobalInputState();
    int key = static_cast<int>(event.key);
    // Consumed rather than held back: returning false for a code that can never apply would stall
    // the queue for good.
    if (key <= 0 || key >= kKeyCodeCount) return true;
    return ApplySwitch(s.keys, s.keysChanged, static_cast<size_t>(key),
                       event.type == InputEvent::Type::KeyDown);
}

bool InputSystem::ApplyPad(const InputEvent& event) {
    using T = InputEvent::Type;
    Gamepad& pad = GlobalInputState().gamepad;
    switch (event.type) {
        case T::GamepadAxis: {
            int axis = static_cast<int>(event.axis);
            if (axis < 0 || axis >= Gamepad::kAxes) return true;
            bool trigger = event.axis == GamepadAxis::LeftTrigger || event.axis == GamepadAxis::RightTrigger;
            // Finite comes first because NaN would pass through clamp's comparisons. Axis events
            // never wait, so the last one in a frame wins.
            pad.axes_[axis] = std::clamp(Finite(event.value), trigger ? 0.0f : -1.0f, 1.0f);
            pad.connected_ = true;
            return true;
        }
        case T::GamepadButtonDown:
        case T::GamepadButtonUp: {
            int button = static_cast<int>(event.button);
            if (button < 0 || button >= Gamepad::kButtons) return true;
            pad.connected_ = true;
            return ApplySwitch(pad.buttons_, pad.changed_, static_cast<size_t>(button),
                               event.type == T::GamepadButtonDown);
        }
        case T::GamepadConnected: pad.connected_ = true; return true;
        case T::GamepadDisconnected:
            // Releasing every button must not undo a press of this same frame.
            if ((pad.buttons_ & pad.changed_).any()) return false;
            // Marks the released buttons as changed, so a press after a reconnect in this same
            // frame waits for the next one.
            pad.changed_ |= pad.buttons_;
            pad.buttons_.reset();
            std::fill(std::begin(pad.axes_), std::end(pad.axes_), 0.0f);
            pad.connected_ = false;
            return true;
        default: return true;
    }
}

void InputSystem::EndFrame(float deltaTime) {
    auto& s = GlobalInputState();
    bool primaryHeld = false;
    for (int i = 0; i < s.touchCount; ++i) {
        auto& slot = s.touches[static_cast<size_t>(i)];
        if (slot.primary && !slot.ended) primaryHeld = true;
        // A finger's first frame is Began with no delta, even if it also moved; the next delta
        // starts from where it stood at the end of this frame.
        if (slot.began) {
            slot.touch.deltaPosition = Vec2{0.0f};
            slot.touch.phase = TouchPhase::Began;
            continue;
        }
        slot.touch.deltaPosition = slot.touch.position - slot.previous;
        if (!slot.ended) {
            slot.touch.phase =
                slot.touch.deltaPosition != Vec2{0.0f} ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
    // Rebuilt from the device buttons every frame, so lifting the finger does not release a mouse
    // button that is still held.
    s.mouse = s.mouseDevice;
    if (primaryHeld) s.mouse[0] = true;

    // A negative or non-finite time becomes 0, which stops the easing for this frame, apart from a
    // snap to zero.
    float dt = std::max(0.0f, Finite(deltaTime));
    const Gamepad& pad = s.gamepad;
    s.horizontal.keys = KeyDirection(s, KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
    s.vertical.keys = KeyDirection(s, KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
    s.horizontal.stick = StickAfterDeadZone(pad.leftStick().x, axisSettings_.stickDeadZone);
    s.vertical.stick = StickAfterDeadZone(pad.leftStick().y, axisSettings_.stickDeadZone);
    Ease(s.horizontal, axisSettings_, dt);
    Ease(s.vertical, axisSettings_, dt);

    auto key = [&s](KeyCode k) { return s.keys[static_cast<size_t>(k)]; };
    // Each virtual button is one combined bit, so pressing South while Space is held makes no new
    // Down for Jump.
    bool south = pad.GetButton(GamepadButton::South);
    s.buttons[static_cast<size_t>(VirtualButton::Jump)] = key(KeyCode::Space) || south;
    s.buttons[static_cast<size_t>(VirtualButton::Submit)] =
        key(KeyCode::Return) || key(KeyCode::KeypadEnter) || south;
    s.buttons[static_cast<size_t>(VirtualButton::Cancel)] =
        key(KeyCode::Escape) || pad.GetButton(GamepadButton::East);
    // Needs s.mouse with the finger already merged in. The trigger must exceed 0.5: exactly 0.5 is
    // not a hold.
    detail::GlobalHoldState().held =
        s.mouse[0] || key(KeyCode::Space) || pad.rightTrigger() > kTriggerHoldThreshold;
}

}  // namespace engine
