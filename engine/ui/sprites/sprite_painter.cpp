/*
 * Measures how far a point lies from a shape's edge, and blends colours into a picture. Fill
 * samples a distance at each pixel centre, turns it into coverage and calls Blend where some is
 * left; the soft edge lies within half a pixel of distance zero.
 */
#include "engine/ui/sprites/sprite_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {

namespace sdf {

float Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float RoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
    // q is measured from the centre of the corner circle: with half size 32 and radius 20, the
    // box's corner has q = (20, 20) and distance 28.3 - 20 = 8.3, outside the curve.
    const Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + Mathf::Min(Mathf::Max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float width) {
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping to the ends is what rounds them; a segment of no length becomes a dot.
    const float t = length2 > 0.0f ? Mathf::Clamp01(glm::dot(p - a, ab) / length2) : 0.0f;
    return glm::length(p - (a + ab * t)) - width * 0.5f;
}

// Needs at least one point, and neighbouring points must differ, since an edge's squared length is
// a divisor.
float Polygon(Vec2 p, std::span<const Vec2> v) {
    // Distance to the nearest edge, signed by the even-odd rule.
    float best = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        best = Mathf::Min(best, glm::dot(b, b));
        // An end exactly at p.y counts as below, so a line passing through a corner flips once,
        // and level edges are skipped before the division by their height.
        const bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
        if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

float Arc(Vec2 p, Vec2 centre, float radius, float width, float fromDegrees, float toDegrees) {
    const Vec2 q = p - centre;
    const float angle = Mathf::Repeat(std::atan2(q.y, q.x) * Mathf::Rad2Deg - fromDegrees, 360.0f);
    const float turn = toDegrees - fromDegrees;
    // A full turn is kept apart because Repeat would wrap 360 to 0.
    const float span = std::fabs(turn) >= 360.0f ? 360.0f : Mathf::Repeat(turn, 360.0f);
    if (angle <= span) return std::fabs(glm::length(q) - radius) - width * 0.5f;
    auto end = [&](float degrees) {
        const float r = degrees * Mathf::Deg2Rad;
        return centre + Vec2(std::cos(r), std::sin(r)) * radius;
    };
    return Mathf::Min(glm::length(p - end(fromDegrees)), glm::length(p - end(toDegrees))) - width * 0.5f;
}

}  // namespace sdf

void SpritePainter::Blend(int x, int y, Color color, float coverage) {
    Color32& pixel = image_.At(x, y);
    const Color below = pixel.ToColor();
    const float a = Mathf::Clamp01(color.a * coverage);
    const float outA = a + below.a * (1.0f - a);
    if (outA <= 0.0f) return;
    // Colours are not premultiplied: over an empty pixel below.a is 0 and the result is the top
    // colour itself, not one darkened towards black.
    auto channel = [&](float top, float bottom) { return (top * a + bottom * below.a * (1.0f - a)) / outA; };
    pixel = Color32::FromColor(
        Color{channel(color.r, below.r), channel(color.g, below.g), channel(color.b, below.b), outA});
}

}  // namespace engine
