#pragma once
// Sets one edge inset of a layout rectangle relative to its anchors, leaving the other edges.
#include "engine/ui/rect_transform.h"

class RectEdgeExtensions {
public:
    static void SetLeft(engine::RectTransform& rt, float left);
    static void SetRight(engine::RectTransform& rt, float right);
    static void SetTop(engine::RectTransform& rt, float top);
    static void SetBottom(engine::RectTransform& rt, float bottom);
};
