/*
 * Holds the settings of a sprite image and turns them into triangles. Setters store a value and
 * mark the graphic changed; PopulateMesh then works out colour, texture rectangle and drawing
 * area, and hands them to one of the image_geometry builders. Borders and native size both go
 * through pixelsPerUnit, which ties sprite pixels to canvas units.
 */
#include "engine/ui/image.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetSprite(SpritePtr sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    MarkChanged();
}

void Image::SetType(ImageType type) {
    if (type_ == type) return;
    type_ = type;
    MarkChanged();
}

void Image::SetFillMethod(FillMethod method) {
    if (fillMethod_ == method) return;
    fillMethod_ = method;
    // The same number names another side under another method, and 3 exists only for Radial360, so
    // an old origin cannot be carried over.
    fillOrigin_ = 0;
    MarkChanged();
}

// Checked before anything is stored, so a rejected origin leaves the image as it was.
void Image::SetFillOrigin(int origin) {
    const int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
    if (origin < 0 || origin >= count) {
        throw ArgumentError(
            fmt::format("fill origin {} does not exist for this fill method (0..{})", origin, count - 1));
    }
    if (fillOrigin_ == origin) return;
    fillOrigin_ = origin;
    MarkChanged();
}

void Image::SetFillAmount(float amount) {
    // NaN and infinities become 0. NaN would also defeat the equality test below, as it never
    // equals itself.
    const float clamped = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
    if (fillAmount_ == clamped) return;
    fillAmount_ = clamped;
    MarkChanged();
}

void Image::SetFillClockwise(bool value) {
    if (fillClockwise_ == value) return;
    fillClockwise_ = value;
    MarkChanged();
}

void Image::SetFillCenter(bool value) {
    if (fillCenter_ == value) return;
    fillCenter_ = value;
    MarkChanged();
}

void Image::SetPreserveAspect(bool value) {
    if (preserveAspect_ == value) return;
    preserveAspect_ = value;
    MarkChanged();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(multiplier > 0.0f) || !std::isfinite(multiplier)) {
        throw ArgumentError(fmt::format("pixels per unit multiplier must be positive, not {}", multiplier));
    }
    pixelsPerUnitMultiplier_ = multiplier;
    MarkChanged();
}

// A sprite at 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 sprite pixels
// cover 32 canvas units. Without a sprite or a canvas, 100 stands in for the missing value.
float Image::pixelsPerUnit() const {
    const float spritePixels = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
    const Canvas* owner = canvas();
    const float reference = owner ? owner->referencePixelsPerUnit() : 100.0f;
    return spritePixels / reference;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rect = rectTransform();
    rect.SetAnchorMax(rect.anchorMin());
    // With the anchors joined the parent's size drops out, and sizeDelta is the size itself.
    rect.SetSizeDelta(sprite_->size() / pixelsPerUnit());
}

void Image::PopulateMesh(UIMesh& mesh, const Rect& rect) const {
    mesh.Clear();
    const Color color = VertexColor();
    const Rect uv = sprite_ ? sprite_->uvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // A sliced image whose sprite has no border falls through to the plain quad below.
    const bool sliced = type_ == ImageType::Sliced && sprite_ && sprite_->hasBorder();
    Rect area = rect;
    if (preserveAspect_ && sprite_ && !sliced) {
        const Vec2 size = sprite_->size();
        area = image_geometry::FitAspect(rect, size.x / size.y, rectTransform().pivot());
    }
    if (sliced) {
        const Vec4 pixels = sprite_->border();
        // A 20 pixel border at 2 pixels per unit is 10 units wide, or 5 with a multiplier of 2.
        const Vec4 border = pixels / (pixelsPerUnit() * pixelsPerUnitMultiplier_);
        const Vec2 picture(float(sprite_->image().width), float(sprite_->image().height));
        // Texture borders are shares of the whole picture and ignore the multiplier: 16 pixels of
        // a 256 pixel wide picture are 0.0625.
        const Vec4 uvBorder(pixels.x / picture.x, pixels.y / picture.y, pixels.z / picture.x,
                            pixels.w / picture.y);
        image_geometry::Sliced(mesh, area, uv, border, uvBorder, fillCenter_, color);
    } else if (type_ == ImageType::Filled) {
        image_geometry::Filled(mesh, area, uv, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_, color);
    } else {
        image_geometry::Simple(mesh, area, uv, color);
    }
}

}  // namespace engine
