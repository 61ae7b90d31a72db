/*
 * Finds the graphics under a screen point by searching canvases front to back and each canvas's
 * tree in reverse drawing order. Both entry points take the canvas order from the registry and
 * drive one Raycaster, which makes a ray per canvas, lays out rectangles on the way down and tests
 * an object's graphic after its children. Given a result vector it collects every hit; without one
 * it stops at the first.
 */
#include "engine/ui/canvas_raycast.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_ray.h"

namespace engine {

namespace {

// Walks a canvas's tree back to front in drawing order (children last to first, then the object),
// laying out each rectangle on the way down, so that the first hit is the front-most one.
class Raycaster {
public:
    // A null `all` selects first-hit mode. The vector is borrowed, so it must outlive the caster.
    Raycaster(Vec2 screenPoint, std::vector<RaycastResult>* all) : screen_(screenPoint), all_(all) {}

    bool CastCanvas(Canvas& canvas) {
        // The ray comes from the root canvas even when a nested canvas is cast. Without a ray the
        // canvas counts as having no hits.
        if (!Canvas::ScreenPointToRay(&canvas.rootCanvas(), screen_, ray_)) return false;
        canvas_ = &canvas;
        const RectTransform& rect = canvas.rectTransform();
        Rect parentRect;
        GroupState above;
        // A nested canvas starts partway down a tree, so the rectangle and group state it inherits
        // are fetched from its parent here. Without a parent rectangle the canvas is fitted to the
        // screen and starts from the default state.
        if (const RectTransform* parent = rect.parentRect()) {
            parentRect = parent->SyncUp();
            above = CanvasGroup::StateAt(parent->gameObject());
        } else {
            canvas.SyncToScreen();
        }
        // `isStart` exempts this canvas from the nested-canvas test in Visit, which would
        // otherwise reject one that overrides sorting.
        return Visit(rect, parentRect, above, true);
    }
    const RaycastResult& first() const { return first_; }

private:
    bool Visit(const RectTransform& rect, const Rect& parentRect, GroupState state, bool isStart) {
        const GameObject& go = rect.gameObject();
        if (!go.activeInHierarchy()) return false;
        const RectTransform::Parts& parts = rect.parts();
        // A nested canvas that sorts on its own is cast on its own; a disabled one shows nothing.
        if (parts.canvas && !isStart && (!parts.canvas->enabled() || parts.canvas->overrideSorting()))
            return false;

        const Rect own = rect.SyncWith(parentRect);
        // `state` is a by-value parameter, so a group affects its own subtree and not its
        // siblings.
        if (parts.group) state = parts.group->Apply(state);
        bool found = false;
        // The test runs before the decrement: three children give 2, 1, 0, and no children give no
        // pass, without the unsigned index wrapping.
        for (size_t i = go.childCount(); i-- > 0;) {
            const RectTransform* child = RectTransform::Find(go.GetChild(i));
            if (child && Visit(*child, own, state, false)) {
                found = true;
                if (!all_) return true;
            }
        }
        // Blocking is tested per graphic and does not cut the walk short, because a group further
        // down computes its own state from this one.
        if (state.blocksRaycasts && parts.graphic && Hit(*parts.graphic, rect, own)) {
            found = true;
        }
        return found;
    }

    bool Hit(Graphic& graphic, const RectTransform& rect, const Rect& own) {
        if (!graphic.isActiveAndEnabled() || !graphic.raycastTarget()) return false;
        Vec2 local;
        if (!LocalPointOnPlane(rect.transform().localToWorldMatrix(), ray_, local)) return false;
        if (!graphic.IsRaycastLocationValid(local, own)) return false;
        RaycastResult result;
        result.gameObject = Ref<GameObject>(rect.gameObject());
        result.graphic = Ref<Graphic>(graphic);
        result.canvas = Ref<Canvas>(*canvas_);
        result.screenPosition = screen_;
        result.localPosition = local;
        result.sortingOrder = canvas_->sortingOrder();
        // The index runs on across canvases: after two hits in the front canvas, the next canvas's
        // first hit gets 2.
        result.index = index_++;
        if (all_) {
            all_->push_back(result);
        } else {
            first_ = result;
        }
        return true;
    }

    Vec2 screen_;
    std::vector<RaycastResult>* all_;
    ScreenRay ray_;
    Canvas* canvas_ = nullptr;
    int index_ = 0;
    RaycastResult first_;
};

}  // namespace

bool RaycastCanvases(CanvasRegistry& registry, Vec2 screenPoint, RaycastResult& out) {
    Raycaster caster(screenPoint, nullptr);
    for (Canvas* canvas : registry.FrontToBack()) {
        if (caster.CastCanvas(*canvas)) {
            out = caster.first();
            return true;
        }
    }
    // A miss overwrites `out`, so a reused result cannot keep an earlier hit.
    out = RaycastResult{};
    return false;
}

void RaycastCanvasesAll(CanvasRegistry& registry, Vec2 screenPoint, std::vector<RaycastResult>& out) {
    Raycaster caster(screenPoint, &out);
    for (Canvas* canvas : registry.FrontToBack()) caster.CastCanvas(*canvas);
}

}  // namespace engine
