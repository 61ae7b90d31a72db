/*
 * Turns the primary pointer's state into press, drag, release and click events. The input system's
 * signal runs ProcessFrame, which fits the canvases to the screen and hands the input to Process;
 * that picks Press, Drag or Release. These share `data_`, which is also what handlers receive, and
 * `pressed_`, which holds from Press until one of the two release methods ends it. Targets are
 * kept in `data_` between frames and read again before each delivery, as handlers may destroy
 * them.
 */
#include "engine/ui/event_system.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/execute_events.h"

namespace engine {

namespace {
// Clicks on one object closer together than this count up clickCount.
constexpr float kMultiClickSeconds = 0.3f;
}  // namespace

EventSystem::EventSystem()
    : registry_(Application::Checked().System<CanvasRegistry>()),
      input_(Application::Checked().System<InputSystem>()) {
    // Listening to the applied input, rather than joining the input phase, keeps the pointer events
    // after the input whichever system was made first.
    connection_ = input_.onApplied.Connect([this] { ProcessFrame(); });
}

// The connected lambda captures `this`, so it must be disconnected before the object goes away.
EventSystem::~EventSystem() { input_.onApplied.Disconnect(connection_); }

EventSystem* EventSystem::current() {
    Application* app = Application::Current();
    return app ? app->FindSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Current() { return Application::Checked().System<EventSystem>(); }

void EventSystem::SetEnabled(bool value) {
    if (enabled_ == value) return;
    if (!value && pressed_) ReleaseWithoutClick();
    enabled_ = value;
    // Forgetting the last position makes the first delta after switching on zero instead of a jump
    // across the time spent disabled.
    seen_ = false;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    if (!(pixels >= 0.0f) || !std::isfinite(pixels)) {
        throw ArgumentError(fmt::format("a drag threshold must be zero or more pixels, not {}", pixels));
    }
    dragThreshold_ = pixels;
}

bool EventSystem::Raycast(Vec2 screenPoint, RaycastResult& result) {
    return RaycastCanvases(registry_, screenPoint, result);
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
    RaycastCanvasesAll(registry_, screenPoint, results);
}

bool EventSystem::IsPointerOverGameObject(Vec2 screenPoint) {
    RaycastResult hit;
    return Raycast(screenPoint, hit);
}

bool EventSystem::IsPointerOverGameObject() {
    const Vec2 position = Input::mousePosition();
    // Repeated calls in one frame at one position share a single raycast.
    if (overFrame_ != Time::frameCount() || overPosition_ != position) {
        overAnswer_ = IsPointerOverGameObject(position);
        overFrame_ = Time::frameCount();
        overPosition_ = position;
    }
    return overAnswer_;
}

void EventSystem::ProcessFrame() {
    // A standard exception is logged here and does not travel back into the input system's signal.
    try {
        registry_.SyncToScreen();
        Process(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                Input::mousePosition());
    } catch (const std::exception& e) {
        Log::Error("{} in EventSystem.Process", DescribeException(e));
    }
}

void EventSystem::Process(bool down, bool held, bool up, Vec2 position) {
    if (!enabled_) return;
    data_.delta = seen_ ? position - data_.position : Vec2(0.0f);
    data_.position = position;
    seen_ = true;
    // Drops the cached answer, so a query made after this point raycasts again.
    overFrame_ = -1;

    if (down) {
        // A second press without a release in between first ends the old one, so its target still
        // gets its OnPointerUp.
        if (pressed_) ReleaseWithoutClick();
        Press();
    }
    if (!pressed_) return;
    // `!held` also ends a press whose release was never reported. A press and release within one
    // frame pass through both Press and Release in this call.
    if (up || !held) {
        Release();
    } else {
        Drag();
    }
}

void EventSystem::Press() {
    data_.pressPosition = data_.position;
    data_.delta = Vec2(0.0f);
    data_.button = PointerButton::Left;
    // The flags are reset before any handler runs, so a handler can change them for this press,
    // for example by clearing `useDragThreshold`.
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.useDragThreshold = true;

    RaycastResult hit;
    // A miss leaves `hit` empty. The press still counts, but it has no targets and its events go
    // nowhere.
    Raycast(data_.position, hit);
    data_.pointerCurrentRaycast = hit;
    data_.pointerPressRaycast = hit;
    pressed_ = true;

    // Handlers run game code: every object is looked up again through its handle after one ran.
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<ExecuteEvents::PointerDown>(hit.gameObject.Get(), data_);
    // An object with only a click handler becomes the press target too, because Release compares
    // that target with the click handler it finds.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<ExecuteEvents::PointerClick>(hit.gameObject.Get());
    data_.pointerPress = pressed;
    data_.rawPointerPress = hit.gameObject;

    // The drag target is looked up separately from the press target: for a button inside a
    // draggable list, the button is pressed and the list is dragged.
    data_.pointerDrag = ExecuteEvents::GetEventHandler<ExecuteEvents::Drag>(hit.gameObject.Get());
    if (GameObject* drag = data_.pointerDrag.Get()) {
        ExecuteEvents::Execute<ExecuteEvents::InitializePotentialDrag>(drag, data_);
    }
}

void EventSystem::Drag() {
    if (!data_.IsPointerMoving() || !data_.pointerDrag) return;
    if (!data_.dragging) {
        const Vec2 moved = data_.position - data_.pressPosition;
        // Squared lengths avoid a square root. With the default threshold of 10, a move of (6, 8)
        // gives 100 >= 100 and starts the drag.
        const bool far = glm::dot(moved, moved) >= dragThreshold_ * dragThreshold_;
        if (data_.useDragThreshold && !far) return;
        ExecuteEvents::Execute<ExecuteEvents::BeginDrag>(data_.pointerDrag.Get(), data_);
        data_.dragging = true;
    }
    // Once `pointerPress` is cleared it still differs from `pointerDrag`, so later moves enter
    // this branch again; Execute then returns at once on the null target.
    if (data_.pointerPress != data_.pointerDrag) {
        // The drag took the pointer over from the pressed object: that press ends without a click.
        ExecuteEvents::Execute<ExecuteEvents::PointerUp>(data_.pointerPress.Get(), data_);
        data_.eligibleForClick = false;
        data_.pointerPress.Reset();
        data_.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<ExecuteEvents::Drag>(data_.pointerDrag.Get(), data_);
}

void EventSystem::Release() {
    RaycastResult hit;
    // Drag doesn't raycast, so the object under the pointer has to be found afresh for the click
    // test.
    Raycast(data_.position, hit);
    data_.pointerCurrentRaycast = hit;

    ExecuteEvents::Execute<ExecuteEvents::PointerUp>(data_.pointerPress.Get(), data_);
    GameObject* clickHandler =
        ExecuteEvents::GetEventHandler<ExecuteEvents::PointerClick>(hit.gameObject.Get());
    // Read only after OnPointerUp has run, since that handler may have destroyed the object; a
    // null then means no click.
    GameObject* pressed = data_.pointerPress.Get();
    // The nearest click handler at the release point must be the press target itself. A child that
    // took OnPointerDown without handling clicks therefore yields no click on its parent.
    if (pressed && pressed == clickHandler && data_.eligibleForClick) {
        const float now = Time::unscaledTime();
        // The interval is measured from the previous click, not the first: clicks at 1.0, 1.2 and
        // 1.4 seconds count 1, 2, 3, and one at 1.8 starts again at 1.
        const bool again = lastClicked_ == pressed && now - data_.clickTime < kMultiClickSeconds;
        data_.clickCount = again ? data_.clickCount + 1 : 1;
        data_.clickTime = now;
        lastClicked_ = pressed;
        ExecuteEvents::Execute<ExecuteEvents::PointerClick>(pressed, data_);
    }
    if (data_.dragging) ExecuteEvents::Execute<ExecuteEvents::EndDrag>(data_.pointerDrag.Get(), data_);

    // The press state is cleared last because the handlers above read it through `data_`.
    pressed_ = false;
    data_.eligibleForClick = false;
    data_.dragging = false;
    data_.pointerPress.Reset();
    data_.rawPointerPress.Reset();
    data_.pointerDrag.Reset();
}

void EventSystem::ReleaseWithoutClick() {
    // Cleared before the handlers run, so OnPointerUp can already see that no click will follow.
    data_.eligibleForClick = false;
    ExecuteEvents::Execute<ExecuteEvents::PointerUp>(data_.pointerPress.Get(), data_);
    if (data_.dragging) ExecuteEvents::Execute<ExecuteEvents::EndDrag>(data_.pointerDrag.Get(), data_);
    pressed_ = false;
    data_.dragging = false;
    data_.pointerPress.Reset();
    data_.rawPointerPress.Reset();
    data_.pointerDrag.Reset();
}

}  // namespace engine
