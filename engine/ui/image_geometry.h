#pragma once
// The triangles of images: plain quads, nine slices and fills. Every triangle is clockwise with x to
// the right and y up. Rectangles are in the image's own space; texture rectangles in 0..1.
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine::image_geometry {

// The largest rectangle of the given aspect (width / height) inside `rect`, placed by the pivot.
Rect FitAspect(const Rect& rect, float aspect, Vec2 pivot);

void Simple(UIMesh& mesh, const Rect& rect, const Rect& uv, Color color);
// `border` and `uvBorder` are left, bottom, right, top: in the rectangle's units and in texture
// coordinates. Borders wider than the rectangle shrink in proportion.
void Sliced(UIMesh& mesh, const Rect& rect, const Rect& uv, Vec4 border, Vec4 uvBorder, bool fillCenter,
            Color color);
// `origin` as Image::fillOrigin for the method; `amount` 0..1.
void Filled(UIMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
            bool clockwise, Color color);

}  // namespace engine::image_geometry
