#pragma once
// Raycasts against the canvases: which graphics lie under a screen point and take touches. A graphic
// takes touches while it is active and enabled, a raycast target, and every canvas group above it
// blocks raycasts. Front-most first: the canvas with the higher sorting order, then the graphic last
// in hierarchy order (drawn last, so on top).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"

namespace engine {

class Canvas;
class CanvasRegistry;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the canvas that sorts it
    Vec2 screenPosition{0.0f};
    Vec2 localPosition{0.0f};  // in the graphic's rectangle
    int sortingOrder = 0;
    int index = 0;  // place in the front-to-back order of one raycast

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The front-most graphic under the point; false when there is none.
bool RaycastCanvases(CanvasRegistry& registry, Vec2 screenPoint, RaycastResult& out);
// Every graphic under the point, front-most first (appended to `out`).
void RaycastCanvasesAll(CanvasRegistry& registry, Vec2 screenPoint, std::vector<RaycastResult>& out);

}  // namespace engine
