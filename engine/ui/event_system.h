#pragma once
// EventSystem: turns the primary pointer into pointer events on the canvases. Once per frame, right
// after the input system applies the frame's input (before any fixed step or Update), it fits the
// canvases to the screen and then:
// - on a press, raycasts the canvases and gives the front-most graphic that takes touches (or the
//   nearest object above it with a handler) OnPointerDown, and marks the nearest drag handler;
// - while held, starts a drag once the pointer has moved pixelDragThreshold from the press
//   (OnBeginDrag), then sends OnDrag every frame the pointer moves; a drag taken by another object
//   than the pressed one releases the press (OnPointerUp) and cancels its click;
// - on the release, sends OnPointerUp to the pressed object, OnPointerClick when the release lands on
//   the same object, then OnEndDrag.
// It is made with the first canvas and lives as long as the application.
#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math/types.h"
#include "engine/ui/canvas_raycast.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class CanvasRegistry;
class InputSystem;

class EventSystem final : public ApplicationSystem {
public:
    // Joins the input phase of the running application; InvalidOperationError without one.
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running application, or nullptr when none was made.
    static EventSystem* current();
    // The same, made on first use.
    static EventSystem& Current();

    // While off, the pointer is ignored; switching off ends a press without a click (up, end drag).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Pixels the pointer must move from the press before a drag begins.
    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels);  // >= 0, ArgumentError otherwise

    bool Raycast(Vec2 screenPoint, RaycastResult& result);
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results);
    // Whether a graphic that takes touches is under the point, or under the primary pointer now.
    bool IsPointerOverGameObject(Vec2 screenPoint);
    bool IsPointerOverGameObject();

    const PointerEventData& pointer() const { return data_; }
    bool isPressed() const { return pressed_; }

    // One frame of pointer events from the given primary pointer state; the input phase calls it with
    // the Input state, tests and tools may call it directly.
    void Process(bool down, bool held, bool up, Vec2 position);

private:
    void ProcessFrame();
    void Press();
    void Release();
    void Drag();
    void ReleaseWithoutClick();

    CanvasRegistry& registry_;
    InputSystem& input_;
    uint64_t connection_ = 0;
    bool enabled_ = true;
    float dragThreshold_ = 10.0f;
    PointerEventData data_;
    bool pressed_ = false;
    bool seen_ = false;  // a position was seen before, so deltas mean something
    Ref<GameObject> lastClicked_;
    // The answer of IsPointerOverGameObject() for the frame and position it was asked at.
    int overFrame_ = -1;
    Vec2 overPosition_{0.0f};
    bool overAnswer_ = false;
};

}  // namespace engine
