/*
 * Writes an inset into one component of a rectangle's corner offsets and puts the other component
 * back as read. Right and top are negated because offsetMax grows outward: an inset of 10 is
 * stored as -10.
 */
#include "game/utility/debugger/rect_edge_extensions.h"

void RectEdgeExtensions::SetLeft(engine::RectTransform& rt, float left) {
    rt.SetOffsetMin(engine::Vec2(left, rt.offsetMin().y));
}

void RectEdgeExtensions::SetRight(engine::RectTransform& rt, float right) {
    rt.SetOffsetMax(engine::Vec2(-right, rt.offsetMax().y));
}

void RectEdgeExtensions::SetTop(engine::RectTransform& rt, float top) {
    rt.SetOffsetMax(engine::Vec2(rt.offsetMax().x, -top));
}

void RectEdgeExtensions::SetBottom(engine::RectTransform& rt, float bottom) {
    rt.SetOffsetMin(engine::Vec2(rt.offsetMin().x, bottom));
}
