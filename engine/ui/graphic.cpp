/*
 * Holds the colour state shared by drawn UI elements and moves a version on when a setter really
 * changes a value. Mesh vertices carry only the two colours multiplied; the alpha of the canvas
 * groups joins in DrawColor, so a fading group leaves the version alone.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

// Of adds a rectangle when the object has none.
void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::SetColor(const Color& color) {
    if (color_ == color) return;
    color_ = color;
    MarkChanged();
}

void Graphic::SetAlpha(float alpha) {
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

void Graphic::SetRendererColor(const Color& color) {
    if (rendererColor_ == color) return;
    rendererColor_ = color;
    MarkChanged();
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform().canvas(); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = VertexColor();
    c.a *= groupAlpha;
    return c;
}

Color Graphic::EffectiveColor() const { return DrawColor(CanvasGroup::StateAt(gameObject()).alpha); }

// The default shape is one quad showing the whole 0..1 texture.
void Graphic::PopulateMesh(UIMesh& mesh, const Rect& rect) const {
    mesh.Clear();
    mesh.AddQuad(rect.min(), rect.max(), Vec2(0.0f), Vec2(1.0f), VertexColor());
}

void Graphic::PopulateMesh(UIMesh& mesh) const { PopulateMesh(mesh, rectTransform().rect()); }

}  // namespace engine
