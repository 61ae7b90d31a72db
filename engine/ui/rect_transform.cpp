/*
 * Places rectangles inside their parents from anchors, pivot, size delta and anchored position,
 * and mirrors the result into the Transform's local x and y. Every edit follows one order: bring
 * the ancestors up to date, take in moves made directly on the Transform, apply the change, then
 * write the position back and, where needed, lay out the children. Queries are const yet may do
 * the same syncing through mutable state. Lookups of sibling components, the parent rectangle and
 * the root canvas are cached and checked against component ids or the hierarchy version.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen_ray.h"

namespace engine {

RectTransform* RectTransform::Find(const GameObject& object) {
    // Rectangles made through Of or CreateUIChild sit right after the Transform.
    if (object.componentCount() > 1) {
        if (auto* rect = dynamic_cast<RectTransform*>(&object.GetComponentAt(1))) return rect;
    }
    // Covers a rectangle that was added later and sits further down the component list.
    return object.GetComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* existing = Find(object)) return *existing;
    RectTransform& added = object.AddComponent<RectTransform>();
    // Synced at once, so the Transform already agrees with the layout when the caller gets the
    // rectangle.
    added.SyncUp();
    return added;
}

GameObject& CreateUIChild(GameObject& parent, std::string name) {
    GameObject& child = parent.CreateChild(std::move(name));
    // Added once the child has its parent, so the first sync measures against that parent.
    RectTransform::Of(child);
    return child;
}

GameObject& CreateUIObject(std::string name) {
    GameObject& object = GameObject::Create(std::move(name));
    RectTransform::Of(object);
    return object;
}

// ---- parts and parents --------------------------------------------------------------------------

const RectTransform::Parts& RectTransform::parts() const {
    // Returns the sibling components that layout and canvas lookups ask for again and again,
    // rescanning only when the component list has changed.
    const GameObject& go = gameObject();
    const size_t count = go.componentCount();
    // Components are only ever appended or removed, so the count and the newest one tell any change.
    const ObjectId last = go.GetComponentAt(count - 1).Id();
    if (count != partsCount_ || !(last == partsLast_)) {
        RescanParts();
        partsCount_ = count;
        partsLast_ = last;
    }
    return parts_;
}

void RectTransform::RescanParts() const {
    parts_ = Parts{};
    const GameObject& go = gameObject();
    // Starts past the Transform at index 0. The first component of each kind wins, and later ones
    // of that kind are ignored.
    for (size_t i = 1; i < go.componentCount(); ++i) {
        Component* c = &go.GetComponentAt(i);
        if (c == this) continue;
        if (!parts_.graphic) {
            if (auto* graphic = dynamic_cast<Graphic*>(c)) {
                parts_.graphic = graphic;
                continue;
            }
        }
        if (!parts_.group) {
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                parts_.group = group;
                continue;
            }
        }
        if (!parts_.canvas) {
            if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                parts_.canvas = canvas;
                continue;
            }
        }
        if (!parts_.scaler) {
            if (auto* scaler = dynamic_cast<CanvasScaler*>(c)) parts_.scaler = scaler;
        }
    }
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return nullptr;
    // A root canvas under plain objects asks every frame; the answer "none" is kept as well, until
    // the hierarchy changes.
    const uint64_t version = GameObject::hierarchyVersion();
    // A rectangle found earlier holds as long as the parent Transform is the same, whatever the
    // version. A kept "none" needs the version as well, because the parent may have gained a
    // rectangle since.
    if (parent->Id() == parentTransformId_) {
        if (RectTransform* cached = parentRect_.Get()) return cached;
        if (parentKnown_ && parentVersion_ == version) return nullptr;
    }
    RectTransform* found = Find(parent->gameObject());
    parentTransformId_ = parent->Id();
    parentRect_ = found;
    parentVersion_ = version;
    parentKnown_ = true;
    return found;
}

Canvas* RectTransform::canvas() const {
    // Climbs from this object, itself included, and stops at the nearest canvas. Ancestors with a
    // rectangle answer from their cached parts; plain objects are searched directly.
    for (const GameObject* go = &gameObject(); go; go = go->parent()) {
        const RectTransform* rect = go == &gameObject() ? this : Find(*go);
        Canvas* found = rect ? rect->parts().canvas : go->GetComponent<Canvas>();
        if (found) return found;
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    // Only a change of parents or components anywhere above can change the answer; a destroyed canvas
    // is a removed component, so a kept answer never names a dead one.
    const uint64_t version = GameObject::hierarchyVersion();
    // The flag tells a kept null, meaning no canvas above, from an answer never worked out.
    if (rootCanvasKnown_ && rootCanvasVersion_ == version) return rootCanvas_.Get();
    Canvas* outermost = nullptr;
    // Unlike canvas(), this goes on to the top, so the last canvas found is the outermost.
    for (const GameObject* go = &gameObject(); go; go = go->parent()) {
        const RectTransform* rect = go == &gameObject() ? this : Find(*go);
        if (Canvas* found = rect ? rect->parts().canvas : go->GetComponent<Canvas>()) outermost = found;
    }
    rootCanvas_ = outermost;
    rootCanvasVersion_ = version;
    rootCanvasKnown_ = true;
    return outermost;
}

// ---- layout -------------------------------------------------------------------------------------

Rect RectTransform::LocalRect(Vec2 parentSize) const {
    // In a parent 400 wide, anchors 0 and 1 with a size delta of -20 give 380. A pivot of 0.5 then
    // puts x at -190, since the pivot is the origin of the rectangle's own space.
    const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks a point between the anchors: anchors 0.25 and 0.75 with pivot 0.5 give 0.5.
    // In a centred parent 400 wide that is -200 + 400 * 0.5 = 0.
    const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.position() + parentRect.size() * anchor;
}

void RectTransform::DriveIfRootCanvas() const {
    // Callers run this before they compute a rectangle, so whatever the canvas changes while
    // syncing is already in the result.
    if (Canvas* own = parts().canvas) own->SyncToScreen();
}

Rect RectTransform::ParentRectSynced() const {
    // SyncUp comes back here for the parent, so the ancestors are settled from the top down.
    // Without a parent rectangle the empty Rect makes the anchors count for nothing, and the size
    // is sizeDelta alone.
    if (const RectTransform* parent = parentRect()) return parent->SyncUp();
    DriveIfRootCanvas();
    return Rect{};
}

// Turns a move made directly on the Transform into a change of anchoredPosition_, by comparing the
// local position with the one last synced. It must run before an anchor, pivot or parent size
// change is written back, or that move would be lost.
void RectTransform::Absorb(const Rect& parentRect) const {
    const Transform& t = transform();
    const Vec3& local = t.localPosition();
    const Vec2 current(local.x, local.y);
    const Transform* parent = t.parent();
    const ObjectId parentId = parent ? parent->Id() : ObjectId{};
    if (!(parentId == syncedParent_)) {
        // A new parent: an unchanged local position means the local pose was kept (and with it the
        // anchored position); a changed one means the world pose was kept.
        if (current != syncedLocal_) anchoredPosition_ = current - AnchorReference(parentRect);
        syncedParent_ = parentId;
    } else if (current != syncedLocal_) {
        // With 10 last synced and the Transform now at 15, the anchored position grows by 5.
        anchoredPosition_ += current - syncedLocal_;
    }
    // Remembered so that the same move is not added again at the next sync.
    syncedLocal_ = current;
}

void RectTransform::Reconcile(const Rect& parentRect) const {
    // Comes first because the write below would otherwise overwrite a move made on the Transform.
    Absorb(parentRect);
    const Vec2 desired = AnchorReference(parentRect) + anchoredPosition_;
    // An unchanged position is not written, so repeated queries leave the Transform alone.
    if (desired != syncedLocal_) {
        // Layout is a cache of the Transform's pose: writing it from a const query is not a change.
        Transform& t = const_cast<Transform&>(transform());
        // Layout owns only x and y; z stays as it was set. Recording the written value keeps the
        // next Absorb from taking it for an outside move.
        t.SetLocalPosition(Vec3(desired, t.localPosition().z));
        syncedLocal_ = desired;
    }
}

// For a caller that already holds the parent's current rectangle; it spares the climb that SyncUp
// makes.
Rect RectTransform::SyncWith(const Rect& parentRect) const {
    Reconcile(parentRect);
    return LocalRect(parentRect.size());
}

// Settles the ancestors and this rectangle, but not siblings or children.
Rect RectTransform::SyncUp() const {
    const Rect parent = ParentRectSynced();
    Reconcile(parent);
    return LocalRect(parent.size());
}

void RectTransform::LayoutChildren(const Rect& ownRect) const {
    const GameObject& go = gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        // A child without a rectangle ends the descent there, and whatever lies below it is not
        // laid out by this pass.
        if (const RectTransform* child = Find(go.GetChild(i))) child->LayoutFrom(ownRect);
    }
}

// The own position is settled first, then the resulting rectangle is passed down as the parent of
// the next level.
void RectTransform::LayoutFrom(const Rect& parentRect) const {
    Reconcile(parentRect);
    LayoutChildren(LocalRect(parentRect.size()));
}

void RectTransform::LayoutSubtree() const { LayoutFrom(ParentRectSynced()); }

template <class Change>
void RectTransform::Edit(bool resizes, Change&& change) {
    const Rect parent = ParentRectSynced();
    // Absorbed under the old anchors and pivot, which are the ones the current Transform position
    // was laid out with.
    Absorb(parent);
    change();
    // A change of position alone leaves the children's local positions right, as they move along
    // with this Transform. A new rectangle needs the whole subtree laid out again.
    if (resizes) {
        LayoutFrom(parent);
    } else {
        Reconcile(parent);
    }
}

// ---- properties ---------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vec2 value) {
    // The anchored position and size delta keep their values, so the rectangle itself may move and
    // change size.
    Edit(true, [&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vec2 value) {
    Edit(true, [&] { anchorMax_ = value; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Edit(true, [&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vec2 value) {
    // The size stays, but the rectangle shifts around its origin, and the children are placed from
    // its lower-left corner, so they need a new layout too.
    Edit(true, [&] { pivot_ = value; });
}

Vec2 RectTransform::anchoredPosition() const {
    // Takes in moves made directly on the Transform before the value is read.
    SyncUp();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    Edit(false, [&] { anchoredPosition_ = value; });
}

Vec3 RectTransform::anchoredPosition3D() const {
    const Vec2 p = anchoredPosition();
    return Vec3(p, transform().localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vec3 value) {
    Edit(false, [&] {
        anchoredPosition_ = Vec2(value);
        Transform& t = transform();
        const Vec3 local = t.localPosition();
        // Only z is written here. Writing the new x and y as well would look like an outside move
        // to the Absorb inside Reconcile and be added on top of the value just set.
        t.SetLocalPosition(Vec3(local.x, local.y, value.z));
    });
}

void RectTransform::SetSizeDelta(Vec2 value) {
    Edit(true, [&] { sizeDelta_ = value; });
}

// Distance of the lower-left corner from the lower-left anchor. An anchored position of 10, size
// delta 40 and pivot 0.5 give -10 here and 30 for offsetMax.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vec2 value) {
    Edit(true, [&] {
        // Moves one corner and holds the opposite one. From position 10, size 40 and pivot 0.5, a
        // new minimum of 0 is a shift of 10: the size becomes 30, the position 15, and the maximum
        // stays at 30.
        const Vec2 shift = value - (anchoredPosition_ - sizeDelta_ * pivot_);
        sizeDelta_ -= shift;
        anchoredPosition_ += shift * (Vec2(1.0f) - pivot_);
    });
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Edit(true, [&] {
        // The mirror case: from the same start, a maximum of 50 is a shift of 20, giving size 60
        // and position 20, with the minimum still at -10.
        const Vec2 shift = value - (anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_));
        sizeDelta_ += shift;
        anchoredPosition_ += shift * pivot_;
    });
}

void RectTransform::StretchToParent() {
    // All four values change in one Edit, so the subtree is laid out once. The pivot is kept.
    Edit(true, [&] {
        anchorMin_ = Vec2(0.0f);
        anchorMax_ = Vec2(1.0f);
        sizeDelta_ = Vec2(0.0f);
        anchoredPosition_ = Vec2(0.0f);
    });
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* parent = parentRect();
    // Solves the size formula for the delta: with anchors 0 and 1 in a parent of 400, a size of
    // 300 needs -100. Without a parent rectangle the delta is the size itself.
    const float parentSize = parent ? parent->rect().size()[i] : 0.0f;
    Edit(true, [&] { sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool far = edge == RectEdge::Top || edge == RectEdge::Right;
    Edit(true, [&] {
        anchorMin_[i] = anchorMax_[i] = far ? 1.0f : 0.0f;
        sizeDelta_[i] = size;
        // The position is that of the pivot, measured from the chosen edge. For the right edge
        // with inset 10, size 50 and pivot 0.5 it is -10 - 25 = -35, which leaves the rectangle's
        // right side 10 inside. The other axis is untouched.
        anchoredPosition_[i] = far ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    });
}

// ---- queries ------------------------------------------------------------------------------------

Rect RectTransform::rect() const {
    // Size depends only on the sizes above, so this climbs without reconciling positions and is
    // cheaper than SyncUp.
    if (const RectTransform* parent = parentRect()) return LocalRect(parent->rect().size());
    DriveIfRootCanvas();
    return LocalRect(Vec2(0.0f));
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    // Clockwise from the lower left; GetWorldCorners keeps the same order.
    return {Vec3(r.xMin(), r.yMin(), 0.0f), Vec3(r.xMin(), r.yMax(), 0.0f), Vec3(r.xMax(), r.yMax(), 0.0f),
            Vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    // Must come before the matrix is read, since syncing may still move this Transform or one
    // above it.
    const Rect r = SyncUp();
    const Mat4& m = transform().localToWorldMatrix();
    auto world = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()),
            world(r.xMax(), r.yMin())};
}

ScreenRect RectTransform::GetScreenRect() const {
    const std::array<Vec3, 4> corners = GetWorldCorners();
    const Canvas* root = rootCanvas();
    // Starting from the opposite extremes lets the first corner replace both bounds.
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const Vec3& corner : corners) {
        // Outside world-space canvases, the world x and y are taken as screen pixels directly. A
        // rotated rectangle yields the upright box around its four corners.
        Vec2 screen(corner);
        if (root && root->renderMode() == RenderMode::WorldSpace &&
            !root->WorldToScreenPoint(corner, screen)) {
            throw InvalidOperationError("the world-space canvas '" + root->gameObject().name() +
                                        "' has no camera to find '" + gameObject().name() +
                                        "' on the screen");
        }
        low = glm::min(low, screen);
        high = glm::max(high, screen);
    }
    return ScreenRect{low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const {
    // Settles the positions first, so the matrix below matches the current layout.
    SyncUp();
    ScreenRay ray;
    if (!Canvas::ScreenPointToRay(rootCanvas(), screenPoint, ray)) return false;
    return LocalPointOnPlane(transform().localToWorldMatrix(), ray, localPoint);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    // The local point is read only after the conversion has succeeded.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
