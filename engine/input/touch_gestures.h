#pragma once
// TouchGestures: the fingers of this frame as drag gestures see them. Each finger keeps where it went
// down, whether it went down over the user interface, and how far it moved since the previous frame; a
// delta can be read scaled to a reference screen density, so that a drag of the same physical length
// moves things as far on every screen. Where no finger touches, a held left mouse button is one finger.
//
// The system reads input in the input phase (InputSystem::onApplied), so every reader of a frame sees
// the same fingers. It does not know the user interface: whoever has one gives it the test for "is this
// screen point over the interface" (SetOverGuiTest); without a test no finger starts over it.
//
//     FingerFilter filter;                     // every finger that did not start over the interface
//     filter.GetFingers(fingers);              // this frame's selection (a vector the caller keeps)
//     Vec2 drag = TouchGestures::GetScaledDelta(fingers);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math/types.h"

namespace engine {

class InputSystem;

struct Finger {
    static constexpr int kMouseIndex = -1;

    int index = 0;  // the touch's finger id, or kMouseIndex for the mouse
    Vec2 startScreenPosition{0.0f};
    Vec2 lastScreenPosition{0.0f};
    Vec2 screenPosition{0.0f};
    bool began = false;  // went down this frame
    bool ended = false;  // was lifted (or taken away) this frame, its last frame
    bool startedOverGui = false;

    // Pixels moved since the previous frame; zero in the frame it began.
    Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
    // The same in pixels of a screen of TouchGestures::kReferenceDpi.
    Vec2 scaledDelta() const;
};

class TouchGestures final : public ApplicationSystem {
public:
    // The pixel density that scaled deltas are measured in.
    static constexpr float kReferenceDpi = 200.0f;
    static constexpr size_t kMaxFingers = 11;  // ten touches, or the mouse

    // The system of the running application, made on first use (with its input system);
    // InvalidOperationError without an application.
    static TouchGestures& Current();

    TouchGestures();
    ~TouchGestures() override;
    TouchGestures(const TouchGestures&) = delete;
    TouchGestures& operator=(const TouchGestures&) = delete;

    // Reference pixels per screen pixel: kReferenceDpi / Screen::dpi().
    static float ScalingFactor();

    // The fingers of this frame, in the order they went down.
    std::span<const Finger> fingers() const { return fingers_; }

    // Decides, when a finger goes down, whether it starts over the user interface.
    void SetOverGuiTest(std::function<bool(Vec2)> test) { overGui_ = std::move(test); }
    bool hasOverGuiTest() const { return static_cast<bool>(overGui_); }

    // Follows this frame's Input state; the input phase calls it, tools may call it by hand.
    void Refresh();

    // The mean movement of the fingers since the previous frame (zero for none), in screen pixels or
    // scaled to the reference density.
    static Vec2 GetScreenDelta(std::span<const Finger> fingers);
    static Vec2 GetScaledDelta(std::span<const Finger> fingers);

private:
    Finger& Track(int index, Vec2 position, bool beganNow);
    void Follow(int index, Vec2 position, bool began, bool ended);

    std::vector<Finger> fingers_;
    std::vector<bool> seen_;
    std::function<bool(Vec2)> overGui_;
    InputSystem* input_ = nullptr;
    uint64_t connection_ = 0;
};

// Which fingers count for a gesture.
struct FingerFilter {
    // Leave out fingers that went down over the user interface.
    bool ignoreStartedOverGui = true;
    // Leave out fingers in their last frame (already lifted).
    bool ignoreUpFingers = false;
    // With a number above 0, the selection is empty unless exactly that many fingers are left.
    int requiredFingerCount = 0;

    // Replaces the contents of `out` with the selected fingers of the running application's gestures.
    // Keep `out` between frames: it allocates only while it grows.
    void GetFingers(std::vector<Finger>& out) const;
    void GetFingers(const TouchGestures& gestures, std::vector<Finger>& out) const;
};

}  // namespace engine
