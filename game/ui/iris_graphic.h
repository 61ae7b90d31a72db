#pragma once
// IrisGraphic: the picture of an iris transition, a black screen with a round hole. The hole is centred
// on the graphic's own rectangle and as wide as it (the height plays no part), so animating the
// rectangle's width opens and closes the iris; the black covers the whole of the outermost canvas
// whatever the rectangle's size. Width 0 leaves the screen black; a hole wider than the screen's
// diagonal draws nothing.
//
// The hole is a regular polygon drawn around the circle, so no black ever shows inside the circle and a
// hole as wide as the diagonal clears the corners. Touches are taken where the black is, and only there:
// a closed iris holds back every press, an open one none.
#include "engine/core/math/types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

class IrisGraphic : public engine::Graphic {
public:
    IrisGraphic() { SetColor(engine::Color{0.0f, 0.0f, 0.0f, 1.0f}); }

    // Sides of the hole: at 96 its area exceeds the circle's by 0.04 %.
    static constexpr int kSegments = 96;

    // The area the black covers, in the rectangle's own space: the outermost canvas's rectangle, or
    // the graphic's own when it lies on no canvas.
    engine::Rect CoveredRect() const;
    // Whether the point (own space) lies in the black: inside the covered area, outside the hole.
    bool Covers(engine::Vec2 localPoint, const engine::Rect& rect) const;

    bool IsRaycastLocationValid(engine::Vec2 localPoint, const engine::Rect& rect) const override {
        return Covers(localPoint, rect);
    }
    using engine::Graphic::PopulateMesh;
    void PopulateMesh(engine::UIMesh& mesh, const engine::Rect& rect) const override;

protected:
    // The screen can change under an unchanged rectangle (a resize, a move of the rectangle): the
    // version moves on then, so that a kept mesh is rebuilt.
    void LateUpdate() override;

private:
    engine::Rect drawnCover_;
};
