/*
 * Computes one scale factor from the screen's size and density, according to the chosen mode. The
 * setters reject values that would break the divisions and logarithms in ScaleFactorFor, so that
 * method uses the fields unchecked.
 */
#include "engine/ui/canvas_scaler.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"

namespace engine {

namespace {
void RequirePositive(float value, const char* what) {
    // The negated comparison also catches NaN, for which `value <= 0` would be false; infinity
    // needs the second test.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        throw ArgumentError(fmt::format("the canvas scaler's {} must be positive, not {}", what, value));
    }
}
}  // namespace

void CanvasScaler::SetScaleFactor(float factor) {
    RequirePositive(factor, "scale factor");
    scaleFactor_ = factor;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    // Both sides are checked before the assignment, so a throw leaves the old resolution whole.
    RequirePositive(resolution.x, "reference width");
    RequirePositive(resolution.y, "reference height");
    referenceResolution_ = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // Unlike the other setters this one doesn't throw: 1.5 becomes 1, and a non-finite value
    // becomes 0, matching the width.
    match_ = std::isfinite(match) ? Mathf::Clamp01(match) : 0.0f;
}

void CanvasScaler::SetReferencePixelsPerUnit(float pixels) {
    RequirePositive(pixels, "reference pixels per unit");
    referencePixelsPerUnit_ = pixels;
}

void CanvasScaler::SetDefaultSpriteDpi(float dpi) {
    RequirePositive(dpi, "sprite density");
    defaultSpriteDpi_ = dpi;
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize, float dpi) const {
    switch (mode_) {
        case ScaleMode::ConstantPixelSize: return scaleFactor_;
        case ScaleMode::ConstantPhysicalSize:
            // A density of zero or less falls back to the default and gives 1; 192 against the
            // default 96 gives 2.
            return (dpi > 0.0f ? dpi : defaultSpriteDpi_) / defaultSpriteDpi_;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // At least one pixel per side keeps both ratios above zero, so an empty screen size can't send
    // log2 to minus infinity.
    const Vec2 size = glm::max(screenSize, Vec2(1.0f));
    const float widthRatio = size.x / referenceResolution_.x;
    const float heightRatio = size.y / referenceResolution_.y;
    switch (matchMode_) {
        // For 1280 x 720 against 1080 x 1920 the ratios are about 1.19 and 0.375: Expand returns
        // 0.375, Shrink 1.19.
        case ScreenMatchMode::Expand: return Mathf::Min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink: return Mathf::Max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blended in log space, so that doubling the width and halving the height cancel out.
    const float logBlend = Mathf::LerpUnclamped(std::log2(widthRatio), std::log2(heightRatio), match_);
    // For 2160 x 960 against 1080 x 1920 the ratios 2 and 0.5 have logs 1 and -1; halfway is 0, so
    // the factor is 1.
    return std::exp2(logBlend);
}

}  // namespace engine
