#include "game/ui/iris_graphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace {

using engine::Rect;
using engine::Vec2;

constexpr float kWedge = 2.0f * std::numbers::pi_v<float> / IrisGraphic::kSegments;

// Side `i` of the hole faces the direction halfway between the rays at angles i and i + 1 wedges.
Vec2 Ray(int i) { return {std::cos(kWedge * i), std::sin(kWedge * i)}; }
Vec2 Facing(int i) { return {std::cos(kWedge * (i + 0.5f)), std::sin(kWedge * (i + 0.5f))}; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether a point (relative to the centre) lies inside the hole, whose sides are `radius` from it.
bool InHole(Vec2 fromCentre, float radius) {
    float angle = std::atan2(fromCentre.y, fromCentre.x);
    if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
    const int side = std::clamp(static_cast<int>(angle / kWedge), 0, IrisGraphic::kSegments - 1);
    return glm::dot(fromCentre, Facing(side)) <= radius;
}

// A convex polygon small enough to live on the stack: a rectangle cut by three lines has at most 7
// corners.
struct Convex {
    std::array<Vec2, 8> points;
    int count = 0;
};

// Keeps the part of `polygon` where distance(p) >= 0, `distance` being affine in p.
template <class Distance>
Convex Clip(const Convex& polygon, Distance distance) {
    Convex kept;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec2 a = polygon.points[i];
        const Vec2 b = polygon.points[(i + 1) % polygon.count];
        const float da = distance(a);
        const float db = distance(b);
        if (da >= 0.0f) kept.points[kept.count++] = a;
        if ((da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f)) {
            kept.points[kept.count++] = a + (b - a) * (da / (da - db));
        }
    }
    return kept;
}

void AddFan(engine::UIMesh& mesh, const Convex& polygon, const Rect& cover, engine::Color color) {
    if (polygon.count < 3) return;
    const Vec2 size(std::max(cover.width, 1e-6f), std::max(cover.height, 1e-6f));
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < polygon.count; ++i) {
        mesh.AddVertex(polygon.points[i], (polygon.points[i] - cover.min()) / size, color);
    }
    for (int i = 1; i + 1 < polygon.count; ++i) {
        mesh.AddTriangle(first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
    }
}

}  // namespace

void IrisGraphic::LateUpdate() {
    const Rect cover = CoveredRect();
    if (cover == drawnCover_) return;
    drawnCover_ = cover;
    MarkChanged();
}

Rect IrisGraphic::CoveredRect() const {
    const engine::RectTransform& own = rectTransform();
    const engine::Canvas* canvas = own.rootCanvas();
    if (!canvas) return own.rect();
    // The rectangles may sit at any offset and scale from each other; a rotation between them would be
    // covered by its bounds.
    const engine::Mat4 toOwn = transform().worldToLocalMatrix();
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const engine::Vec3& corner : canvas->rectTransform().GetWorldCorners()) {
        const Vec2 local(toOwn * engine::Vec4(corner, 1.0f));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return Rect::MinMax(low.x, low.y, high.x, high.y);
}

bool IrisGraphic::Covers(Vec2 localPoint, const Rect& rect) const {
    if (!CoveredRect().Contains(localPoint)) return false;
    const Vec2 fromCentre = localPoint - rect.center();
    const float radius = std::abs(rect.width) * 0.5f;
    return radius <= 0.0f || !InHole(fromCentre, radius);
}

void IrisGraphic::PopulateMesh(engine::UIMesh& mesh, const Rect& rect) const {
    mesh.Clear();
    const Rect cover = CoveredRect();
    const engine::Color color = VertexColor();
    const float radius = std::abs(rect.width) * 0.5f;
    if (radius <= 0.0f) {
        mesh.AddQuad(cover.min(), cover.max(), Vec2(0.0f), Vec2(1.0f), color);
        return;
    }
    const Vec2 centre = rect.center();
    Convex screen;
    screen.count = 4;
    screen.points = {cover.min() - centre, Vec2(cover.xMax(), cover.yMin()) - centre, cover.max() - centre,
                     Vec2(cover.xMin(), cover.yMax()) - centre};
    // The hole's sides lie `radius` from the centre; a screen whose corners are all inside draws nothing.
    const bool open = std::all_of(screen.points.begin(), screen.points.begin() + 4,
                                  [radius](Vec2 corner) { return InHole(corner, radius); });
    if (open) return;
    // Every wedge between two rays from the centre holds the part of the screen beyond its side of the
    // hole: the wedges share their rays, so the pieces neither overlap nor leave gaps.
    for (int i = 0; i < kSegments; ++i) {
        const Vec2 from = Ray(i);
        // The last wedge closes on the first ray itself, not on one rounded a little off it.
        const Vec2 to = Ray((i + 1) % kSegments);
        const Vec2 facing = Facing(i);
        Convex piece = Clip(screen, [from](Vec2 p) { return Cross(from, p); });
        piece = Clip(piece, [to](Vec2 p) { return -Cross(to, p); });
        piece = Clip(piece, [facing, radius](Vec2 p) { return glm::dot(facing, p) - radius; });
        for (int k = 0; k < piece.count; ++k) piece.points[k] += centre;
        AddFan(mesh, piece, cover, color);
    }
}
