/*
 * Fits a screen-space canvas to the screen and converts between screen points and world points.
 * Scale factor and projection are taken from the root canvas, so a nested canvas's own values have
 * no effect there. SyncToScreen writes the rectangle and the Transform of an overlay root
 * together; OnEnable and SetRenderMode call it, and it changes nothing when everything already
 * fits.
 */
#include "engine/ui/canvas.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_ray.h"

namespace engine {

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    if (Application* app = Application::Current()) {
        // The event system brings the registry and joins the input phase.
        app->System<EventSystem>();
        app->System<CanvasRegistry>().Add(*this);
    }
    SyncToScreen();
}

void Canvas::OnDisable() {
    if (CanvasRegistry* registry = CanvasRegistry::current()) registry->Remove(*this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    SyncToScreen();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN, which fails the comparison, is refused along with zero
    // and negative factors.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        throw ArgumentError(fmt::format("a canvas scale factor must be positive, not {}", factor));
    }
    scaleFactor_ = factor;
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode_ != RenderMode::ScreenSpaceOverlay) return root.scaleFactor_;
    const CanvasScaler* scaler = root.rectTransform().parts().scaler;
    if (!scaler || !scaler->enabled()) return root.scaleFactor_;
    // Asked afresh on each call, so the factor follows a change of screen size or dpi.
    return scaler->ScaleFactorFor(Vec2(float(Screen::width()), float(Screen::height())), Screen::dpi());
}

float Canvas::referencePixelsPerUnit() const {
    const Canvas& root = rootCanvas();
    const CanvasScaler* scaler = root.rectTransform().parts().scaler;
    return scaler && scaler->enabled() ? scaler->referencePixelsPerUnit() : root.referencePixelsPerUnit_;
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    if (!parent) return true;
    const RectTransform* above = RectTransform::Find(*parent);
    // A parent without a RectTransform cannot be asked for its canvas, so the components above are
    // searched instead.
    if (!above) return parent->GetComponentInParent<Canvas>(true) == nullptr;
    return above->canvas() == nullptr;
}

Canvas& Canvas::rootCanvas() const {
    Canvas* root = rectTransform().rootCanvas();
    return root ? *root : const_cast<Canvas&>(*this);
}

bool Canvas::ScreenPointToRay(const Canvas* root, Vec2 screenPoint, ScreenRay& ray) {
    if (!root || root->renderMode_ == RenderMode::ScreenSpaceOverlay) {
        ray = ScreenRay{Vec3(screenPoint, 0.0f), Vec3(0.0f, 0.0f, 1.0f), true};
        return true;
    }
    const CanvasCamera* camera = root->worldCamera();
    if (!camera) return false;
    ray = CameraRay(camera->WorldToClipMatrix(), screenPoint,
                    Vec2(float(Screen::width()), float(Screen::height())));
    return true;
}

bool Canvas::WorldToScreenPoint(const Vec3& world, Vec2& screenPoint) const {
    const Canvas& root = rootCanvas();
    if (root.renderMode_ == RenderMode::ScreenSpaceOverlay) {
        screenPoint = Vec2(world);
        return true;
    }
    const CanvasCamera* camera = root.worldCamera();
    if (!camera) return false;
    const Vec4 clip = camera->WorldToClipMatrix() * Vec4(world, 1.0f);
    // A point in the plane of the camera has w near 0; the small substitute avoids a division by
    // zero.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc = Vec2(clip) / w;
    // Maps -1..1 to pixels: ndc (0, 0.5) on a 1920 x 1080 screen becomes (960, 810).
    screenPoint = (ndc + Vec2(1.0f)) * 0.5f * Vec2(float(Screen::width()), float(Screen::height()));
    return true;
}

void Canvas::ForceUpdateCanvases() {
    if (CanvasRegistry* registry = CanvasRegistry::current()) registry->LayoutAll();
}

bool Canvas::SyncToScreen() {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay) return false;
    RectTransform& rect = rectTransform();
    if (rect.parentRect()) return false;  // nested: laid out by the outer canvas

    const float width = float(Screen::width());
    const float height = float(Screen::height());
    const float scale = scaleFactor();
    // 1920 x 1080 pixels at scale 2 give 960 x 540 canvas units. The centre stays in pixels, (960,
    // 540), because the scale applies inside the canvas and not to its own position.
    const Vec2 size(width / scale, height / scale);
    const Vec2 centre(width * 0.5f, height * 0.5f);
    Transform& t = transform();
    const Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    // Exact comparison works because the same screen and scale give the same values again. The
    // Transform is compared too, so moving, turning or scaling it from outside also leads to a new
    // fit.
    const bool fits = rect.sizeDelta_ == size && rect.anchorMin_ == Vec2(0.0f) &&
                      rect.anchorMax_ == Vec2(0.0f) && rect.pivot_ == Vec2(0.5f) &&
                      rect.anchoredPosition_ == centre && rect.syncedLocal_ == centre &&
                      t.localPosition() == Vec3(centre, 0.0f) && t.localScale() == Vec3(scale) &&
                      t.localRotation() == identity;
    if (fits) return false;

    rect.anchorMin_ = Vec2(0.0f);
    rect.anchorMax_ = Vec2(0.0f);
    rect.pivot_ = Vec2(0.5f);
    rect.sizeDelta_ = size;
    rect.anchoredPosition_ = centre;
    t.SetLocalPosition(Vec3(centre, 0.0f));
    t.SetLocalRotation(identity);
    t.SetLocalScale(Vec3(scale));
    // Matches the position just given to the Transform; the test above compares it with the
    // centre, so a stale value would force a new layout on the next call.
    rect.syncedLocal_ = centre;
    rect.syncedParent_ = t.parent() ? t.parent()->Id() : ObjectId{};
    rect.LayoutChildren(rect.LocalRect(Vec2(0.0f)));
    return true;
}

}  // namespace engine
