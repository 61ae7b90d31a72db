#pragma once
// CanvasScaler: how a screen-space canvas scales with the screen. The default scales with the screen
// size against a portrait reference of 1080 x 1920, matching width and height halfway: the factor is
// the geometric mean of the width and height ratios, so a landscape 1280 x 720 screen gets 2/3 and
// the canvas there is 1920 units wide and 1080 high.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"

namespace engine {

enum class ScaleMode {
    ConstantPixelSize,     // the scaler's scaleFactor, whatever the screen
    ScaleWithScreenSize,   // against the reference resolution
    ConstantPhysicalSize,  // by the screen's density, so that sizes keep their physical length
};

enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the width and height ratios (in log space) by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole reference fits on the screen
    Shrink,              // the larger ratio: the reference covers the screen
};

class CanvasScaler final : public Behaviour {
public:
    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);  // > 0
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution);  // both > 0
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 matches the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float pixels);  // > 0
    // The density sprites are drawn for, in dots per inch (ConstantPhysicalSize).
    float defaultSpriteDpi() const { return defaultSpriteDpi_; }
    void SetDefaultSpriteDpi(float dpi);  // > 0

    // The factor for a screen of the given size (pixels) and density.
    float ScaleFactorFor(Vec2 screenSize, float dpi) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1.0f;
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.5f;
    float referencePixelsPerUnit_ = 100.0f;
    float defaultSpriteDpi_ = 96.0f;
};

}  // namespace engine
