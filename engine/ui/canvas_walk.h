#pragma once
// Walking a canvas's graphics in drawing order (hierarchy order: parents before children, earlier
// siblings before later ones), with each rectangle laid out and the canvas groups above combined, as
// the renderer draws them. Nested canvases that sort on their own are left to their own walk; a
// disabled nested canvas and everything below it are skipped, and so is everything under a canvas
// group whose combined alpha is 0 (it would draw nothing).
//
//   ForEachGraphicInDrawOrder(canvas, [&](Graphic& g, const Rect& rect, const GroupState& groups) {
//       g.PopulateMesh(mesh, rect);  // then draw it with g.transform().localToWorldMatrix()
//   });
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace detail {

template <class Visit>
void VisitForDrawing(const RectTransform& rect, const Rect& parentRect, GroupState state, bool isStart,
                     Visit& visit) {
    const GameObject& go = rect.gameObject();
    if (!go.activeInHierarchy()) return;
    const RectTransform::Parts& parts = rect.parts();
    if (parts.canvas && !isStart && (!parts.canvas->enabled() || parts.canvas->overrideSorting())) return;
    const Rect own = rect.SyncWith(parentRect);
    if (parts.group) state = parts.group->Apply(state);
    // Nothing below a group faded out is drawn, so nothing there is walked.
    if (state.alpha <= 0.0f) return;
    if (parts.graphic && parts.graphic->isActiveAndEnabled()) visit(*parts.graphic, own, state);
    for (size_t i = 0; i < go.childCount(); ++i) {
        if (const RectTransform* child = RectTransform::Find(go.GetChild(i))) {
            VisitForDrawing(*child, own, state, false, visit);
        }
    }
}

}  // namespace detail

// `visit(Graphic&, const Rect& ownRect, const GroupState& groups)`; it must not restructure the tree.
template <class Visit>
void ForEachGraphicInDrawOrder(Canvas& canvas, Visit&& visit) {
    const RectTransform& rect = canvas.rectTransform();
    Rect parentRect;
    GroupState above;
    if (const RectTransform* parent = rect.parentRect()) {
        parentRect = parent->SyncUp();
        above = CanvasGroup::StateAt(parent->gameObject());
    } else {
        canvas.SyncToScreen();
    }
    detail::VisitForDrawing(rect, parentRect, above, true, visit);
}

}  // namespace engine
