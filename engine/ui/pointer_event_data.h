#pragma once
// PointerEventData: what the event system knows about the primary pointer, handed to every pointer
// handler. Positions are screen pixels, origin lower left.
#include "engine/core/game_object.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_raycast.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};  // since the previous frame
    Vec2 pressPosition{0.0f};
    // The press was made and released on the same element and no drag took it over.
    bool eligibleForClick = false;
    bool dragging = false;
    // A drag starts only once the pointer has moved the event system's threshold from the press;
    // a potential-drag handler may switch that off.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled time of the last click

    RaycastResult pointerCurrentRaycast;  // what is under the pointer now (as of the last raycast)
    RaycastResult pointerPressRaycast;    // what was under it at the press
    Ref<GameObject> pointerPress;         // the object that took the press
    Ref<GameObject> rawPointerPress;      // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;          // the object that takes the drag

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
