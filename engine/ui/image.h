#pragma once
// Image: a sprite (or a plain colour when it has none) drawn in its rectangle, whole, nine-sliced, or
// filled part way for gauges and timers.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprites/sprite.h"

namespace engine {

class Material;

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // corners at their size, edges and centre stretched (needs a sprite with a border)
    Filled,  // a part of the sprite by fillAmount
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// The origins of each fill method (the values of fillOrigin).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    ImageType type() const { return type_; }
    void SetType(ImageType type);

    FillMethod fillMethod() const { return fillMethod_; }
    // Changing the method puts the origin back to 0.
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return fillOrigin_; }
    // ArgumentError for an origin the current method does not have.
    void SetFillOrigin(int origin);
    void SetFillOrigin(OriginHorizontal origin) { SetFillOrigin(static_cast<int>(origin)); }
    void SetFillOrigin(OriginVertical origin) { SetFillOrigin(static_cast<int>(origin)); }
    void SetFillOrigin(Origin360 origin) { SetFillOrigin(static_cast<int>(origin)); }
    // 0..1 (clamped); the part shown by a filled image.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Direction of a radial fill.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    // Whether a sliced image draws its centre.
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    // Keeps the sprite's proportions inside the rectangle (simple and filled images).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    // Scales the borders of a sliced image: 2 draws them half as large.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier);  // > 0

    // A material lends the image a glow: the renderer adds its "_Color" (an emission, read every frame so
    // that recolouring the material needs no rebuild) to the drawn colour wherever the sprite covers.
    const std::shared_ptr<const Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixels (anchors joined at anchorMin).
    void SetNativeSize();

    using Graphic::PopulateMesh;
    void PopulateMesh(UIMesh& mesh, const Rect& rect) const override;

private:
    SpritePtr sprite_;
    std::shared_ptr<const Material> material_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
