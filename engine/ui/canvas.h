#pragma once
// Canvas: the root of a user-interface tree. A screen-space canvas covers the screen: its rectangle is
// the screen divided by the scale factor (of the CanvasScaler beside it, if any), and its world space
// is the screen in pixels, origin lower left. A world-space canvas is a rectangle placed in the world
// like any object; finding it on the screen needs its camera.
//
// A canvas below another canvas is part of the outer one's layout; with overrideSorting it sorts on
// its own for drawing and touches.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"

namespace engine {

class RectTransform;
struct ScreenRay;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// What a world-space canvas needs of the camera that shows it; cameras implement it.
class CanvasCamera {
public:
    virtual ~CanvasCamera() = default;
    // Projection times view: world points to clip space (x, y and z in -1..1 inside the view).
    virtual Mat4 WorldToClipMatrix() const = 0;
};

class Canvas final : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // Higher orders are drawn later and take touches first.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // For a nested canvas: sort on its own instead of within the outer canvas.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // The camera of a world-space canvas; none means it cannot be found on the screen.
    CanvasCamera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(CanvasCamera* camera) { worldCamera_ = camera; }

    // Canvas units to screen pixels: the scaler's factor, else the canvas's own (default 1).
    float scaleFactor() const;
    void SetScaleFactor(float factor);  // > 0, ArgumentError otherwise
    // Sprite pixels per canvas unit at a scale factor of 1 (from the scaler when there is one).
    float referencePixelsPerUnit() const;

    RectTransform& rectTransform() const;
    bool isRootCanvas() const;
    Canvas& rootCanvas() const;

    // The ray through a screen point for the canvas at the root of a tree (nullptr: no canvas, a
    // plain screen-space ray). False for a world-space canvas without a camera.
    static bool ScreenPointToRay(const Canvas* root, Vec2 screenPoint, ScreenRay& ray);
    // Where a world point of this canvas shows on the screen, in pixels.
    bool WorldToScreenPoint(const Vec3& world, Vec2& screenPoint) const;

    // Lays out every enabled canvas now (the frame loop does it at the start of each frame).
    static void ForceUpdateCanvases();

    // Engine internals: fits the rectangle of a root screen-space canvas to the screen; true when it
    // had to change (and its tree was laid out again).
    bool SyncToScreen();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    Ref<CanvasCamera> worldCamera_;
};

}  // namespace engine
