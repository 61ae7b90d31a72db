#pragma once
// Graphic: the base of everything a canvas draws (images, texts). A graphic has a colour, takes
// touches when it is a raycast target, and builds its triangles in its rectangle's own space.
//
// The colour drawn is color x rendererColor x the alpha of the canvas groups above. rendererColor is
// for the engine's own effects (the tint of a pressed button, a toggle's check mark) so that they
// never overwrite the colour the game sets.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class RectTransform;
struct UIMesh;

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color);
    // The colour's alpha alone, for fades.
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    const Color& rendererColor() const { return rendererColor_; }
    void SetRendererColor(const Color& color);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // The colour as drawn under groups of the given combined alpha.
    Color DrawColor(float groupAlpha) const;
    // With the groups above this object.
    Color EffectiveColor() const;

    // Whether a touch at this point of the rectangle's own space lands on the graphic.
    virtual bool IsRaycastLocationValid(Vec2 localPoint, const Rect& rect) const {
        return rect.Contains(localPoint);
    }
    // The triangles of the graphic in the given rectangle, coloured with color x rendererColor.
    virtual void PopulateMesh(UIMesh& mesh, const Rect& rect) const;
    void PopulateMesh(UIMesh& mesh) const;

    // Moves on at every change of what the graphic looks like, so a renderer can keep its mesh.
    uint32_t version() const { return version_; }

protected:
    Graphic() = default;
    void Awake() override;
    void MarkChanged() { ++version_; }
    Color VertexColor() const { return color_ * rendererColor_; }

private:
    Color color_ = Color::white();
    Color rendererColor_ = Color::white();
    bool raycastTarget_ = true;
    uint32_t version_ = 0;
};

}  // namespace engine
