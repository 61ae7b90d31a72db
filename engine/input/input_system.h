#pragma once
// InputSystem: the one place where input state changes. Platforms and scripts Push raw events at any
// time; once per frame, in the frame loop's input phase, the queued events are applied in order and
// the Input state moves to the new frame.
//
// A key, button or finger changes at most once per applied frame: an event that would change it again
// (a release in the frame of its press, a press in the frame of its release) waits, with every event
// after it, for the next frame. So a press, however short, is seen for at least one frame, and a tap
// pushed as down-and-up reads as Down in one frame and Up in the next.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/signal.h"
#include "engine/input/input_event.h"

namespace engine {

namespace detail {
// The combined hold behind Input::GetHold, of this frame and the one before.
struct HoldState {
    bool held = false;
    bool previous = false;
};
HoldState& GlobalHoldState();
}  // namespace detail

// How a virtual axis eases its keys: toward the pressed direction at `sensitivity` units per second,
// back to zero at `gravity` units per second; with `snap`, pressing the opposite way jumps to zero
// first. The stick counts as zero inside `stickDeadZone` and is rescaled to 0..1 outside it.
struct VirtualAxisSettings {
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    float stickDeadZone = 0.19f;
};

class InputSystem : public ApplicationSystem {
public:
    // The system of the running application (made on first use); InvalidOperationError without one.
    static InputSystem& Current();

    // Joins the input phase of the running application, if there is one; without one, ApplyFrame is
    // called by hand.
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Queues an event for the next input phase. Safe from any callback, including an onApplied
    // listener (the event then waits for the next frame).
    void Push(const InputEvent& event);
    size_t pendingCount() const { return queue_.size() - head_; }

    // Starts a new input frame: last frame's Down/Up end, ended touches leave, the queued events are
    // applied, the axes ease by `deltaTime` seconds, then onApplied is emitted. The frame loop calls
    // it with the unscaled frame time, so input eases while the game is paused.
    void ApplyFrame(float deltaTime);

    // ArgumentError for a negative or non-finite rate, or a dead zone outside 0..1 (1 excluded).
    void SetAxisSettings(const VirtualAxisSettings& settings);
    const VirtualAxisSettings& axisSettings() const { return axisSettings_; }

    // After every applied frame, before any fixed step or Update reads input. Per-frame readers of the
    // pointer (the on-screen joystick, the canvas's pointer events) listen here so that they work on
    // this frame's state whatever order the systems were made in.
    Signal<> onApplied;

private:
    bool Apply(const InputEvent& event);  // false: the event waits for the next frame
    bool ApplyTouch(const InputEvent& event);
    bool ApplyMouse(const InputEvent& event);
    bool ApplyKey(const InputEvent& event);
    bool ApplyPad(const InputEvent& event);
    void BeginFrame();
    void EndFrame(float deltaTime);

    std::vector<InputEvent> queue_;
    size_t head_ = 0;
    VirtualAxisSettings axisSettings_;
    Application::HookId hook_ = 0;
    bool hooked_ = false;
};

}  // namespace engine
