#pragma once
// RectTransform: the layout rectangle of a user-interface object, a component beside its Transform.
//
// The rectangle is placed relative to the rectangle of its parent object: the anchors are points of
// the parent's rectangle in normalised coordinates (0,0 lower left, 1,1 upper right); the anchored
// position is where the pivot sits relative to the anchors' reference point; the size is the span
// of the anchors plus sizeDelta. Equal anchors give a fixed size, spread anchors stretch with the
// parent.
//
// The rectangle drives the Transform's local x and y, so world matrices, reparenting and tweens of
// the Transform all work on user-interface objects: on a screen-space canvas the world space is the
// screen in pixels. Moving the Transform directly (a tween, SetParent keeping the world pose) moves
// the anchored position by the same amount; a reparent that keeps the local pose (instantiating a
// template under a parent) keeps the anchored position. The Transform's z, rotation and scale are
// left alone.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/screen.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Graphic;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform final : public Component {
public:
    RectTransform() = default;

    // The object's rectangle, added (and laid out at once) when it has none.
    static RectTransform& Of(GameObject& object);
    // The object's rectangle, or nullptr.
    static RectTransform* Find(const GameObject& object);

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 value);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 value);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 value);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 value);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 value);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 value);

    // Anchors at the parent's corners and no offsets: the rectangle covers its parent.
    void StretchToParent();
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one edge of the parent, `inset` away from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The rectangle in its own space: the pivot is the origin.
    Rect rect() const;
    // Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    // The rectangle's bounds on the screen in pixels, origin lower left. A world-space canvas needs its
    // camera (InvalidOperationError without one).
    ScreenRect GetScreenRect() const;
    // Where a screen point (pixels) falls on the rectangle's plane, in its own space; false when the
    // point's ray misses the plane (or a world-space canvas has no camera).
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The nearest canvas at or above this object, and the outermost one; nullptr when there is none.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Engine internals: the user-interface components of this object, found once per change of its
    // component list.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
    };
    const Parts& parts() const;
    // The rectangle of the parent object, or nullptr.
    RectTransform* parentRect() const;
    // Brings this rectangle and those above it up to date and returns this one's rectangle.
    Rect SyncUp() const;
    // Brings this rectangle (alone) up to date, given the parent's rectangle, and returns it.
    Rect SyncWith(const Rect& parentRect) const;
    // Brings this rectangle and everything below it up to date, given the parent's rectangle.
    void LayoutFrom(const Rect& parentRect) const;
    // The same, finding the parent's rectangle first.
    void LayoutSubtree() const;

private:
    friend class Canvas;

    Rect LocalRect(Vec2 parentSize) const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    Rect ParentRectSynced() const;
    void LayoutChildren(const Rect& ownRect) const;
    void DriveIfRootCanvas() const;
    // Takes in moves made to the Transform since the last layout, then writes the local position.
    void Reconcile(const Rect& parentRect) const;
    void Absorb(const Rect& parentRect) const;
    void RescanParts() const;
    template <class Change>
    void Edit(bool resizes, Change&& change);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    mutable Vec2 anchoredPosition_{0.0f};

    // The local position last written, and under which parent, to tell moves made by others.
    mutable Vec2 syncedLocal_{0.0f};
    mutable ObjectId syncedParent_;

    // The parent's rectangle, or none, as found while the hierarchy stood at parentVersion_.
    mutable ObjectId parentTransformId_;
    mutable Ref<RectTransform> parentRect_;
    mutable uint64_t parentVersion_ = 0;
    mutable bool parentKnown_ = false;
    // The outermost canvas, or none, as found while the hierarchy stood at rootCanvasVersion_.
    mutable Ref<Canvas> rootCanvas_;
    mutable uint64_t rootCanvasVersion_ = 0;
    mutable bool rootCanvasKnown_ = false;

    mutable Parts parts_;
    mutable size_t partsCount_ = 0;
    mutable ObjectId partsLast_;
};

// A new object with a rectangle: a child of `parent`, or a root of the active scene.
GameObject& CreateUIChild(GameObject& parent, std::string name);
GameObject& CreateUIObject(std::string name);

}  // namespace engine
