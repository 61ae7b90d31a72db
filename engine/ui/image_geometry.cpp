/*
 * Builds the vertices of plain, nine-sliced and partly filled images. Each builder appends to the
 * mesh it is given and never clears it, so the caller does that first. Positions and texture
 * coordinates are always cut by matching steps, which keeps the picture in place while its visible
 * part changes. Straight fills reduce to a smaller plain quad, and radial fills become a fan of
 * triangles around the centre.
 */
#include "engine/ui/image_geometry.h"

#include <array>
#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine::image_geometry {

Rect FitAspect(const Rect& rect, float aspect, Vec2 pivot) {
    // The negated test also catches a NaN aspect, as from a sprite of size 0 by 0; the other two
    // keep the divisions below away from zero.
    if (!(aspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    Rect fitted = rect;
    // A 200 x 100 rectangle with aspect 1 takes the second branch: the width becomes 100, and a
    // pivot of 0.5 moves x by half of the spare 100.
    if (aspect > rect.width / rect.height) {
        fitted.height = rect.width / aspect;
        fitted.y += (rect.height - fitted.height) * pivot.y;
    } else {
        fitted.width = rect.height * aspect;
        fitted.x += (rect.width - fitted.width) * pivot.x;
    }
    return fitted;
}

void Simple(UIMesh& mesh, const Rect& rect, const Rect& uv, Color color) {
    mesh.AddQuad(rect.min(), rect.max(), uv.min(), uv.max(), color);
}

void Sliced(UIMesh& mesh, const Rect& rect, const Rect& uv, Vec4 border, Vec4 uvBorder, bool fillCenter,
            Color color) {
    // Corners that do not fit share the room in proportion to their sizes.
    const float horizontal = border.x + border.z;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5. The texture
    // borders stay as they are, so the corners are squeezed and not cropped.
    if (horizontal > rect.width && horizontal > 0.0f) {
        const float k = Mathf::Max(rect.width, 0.0f) / horizontal;
        border.x *= k;
        border.z *= k;
    }
    const float vertical = border.y + border.w;
    if (vertical > rect.height && vertical > 0.0f) {
        const float k = Mathf::Max(rect.height, 0.0f) / vertical;
        border.y *= k;
        border.w *= k;
    }
    // Four cuts on each axis bound the three columns and three rows, and the texture cuts pair
    // with them index by index.
    const std::array<float, 4> xs{rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
    const std::array<float, 4> ys{rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            // Leaves out cells without area: those of a zero border, the middle when shrunk
            // borders use up all the room, and everything in a rectangle of negative size.
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            mesh.AddQuad(Vec2(xs[column], ys[row]), Vec2(xs[column + 1], ys[row + 1]),
                         Vec2(us[column], vs[row]), Vec2(us[column + 1], vs[row + 1]), color);
        }
    }
}

namespace {

// A point of the square -1..1 mapped onto the rectangle and the texture rectangle.
struct SquareMap {
    // Both are references, so the map must not outlive the rectangles it was made from.
    const Rect& rect;
    const Rect& uv;
    Vec2 Position(Vec2 p) const { return rect.PointAt((p + Vec2(1.0f)) * 0.5f); }
    Vec2 Uv(Vec2 p) const { return uv.PointAt((p + Vec2(1.0f)) * 0.5f); }
};

// Where a ray from the centre at `degrees` leaves the square -1..1.
Vec2 SquareBoundary(float degrees) {
    // Dividing by the larger component puts the point on an edge: 0 degrees gives (1, 0) and 45
    // degrees gives (1, 1).
    const float radians = degrees * Mathf::Deg2Rad;
    const Vec2 direction(std::cos(radians), std::sin(radians));
    return direction / Mathf::Max(std::fabs(direction.x), std::fabs(direction.y));
}

void Radial(UIMesh& mesh, const Rect& rect, const Rect& uv, int origin, float amount, bool clockwise,
            Color color) {
    // The sweep is even in angle over the square the rectangle is stretched from, so whatever the
    // rectangle's proportions an eighth of a fill ends at a corner and a quarter mid-side.
    static constexpr std::array<float, 4> kStartDegrees{270.0f, 0.0f, 90.0f,
                                                        180.0f};  // bottom right top left
    static constexpr std::array<float, 4> kCornerDegrees{45.0f, 135.0f, 225.0f, 315.0f};
    // The origin is used as an index unchecked and must be 0..3.
    const float start = kStartDegrees[static_cast<size_t>(origin)];
    const float sweep = amount * 360.0f;
    // Angles grow counterclockwise with y up, so a clockwise sweep goes through them backwards.
    const float turn = clockwise ? -1.0f : 1.0f;

    std::array<float, 4> cornerDistance{};
    std::array<Vec2, 4> corners{};
    int count = 0;
    for (float corner : kCornerDegrees) {
        // How far the sweep travels before it reaches this corner. Clockwise from the bottom
        // (270), the corner at 225 lies at 45 and the one at 315 at 315.
        const float distance = Mathf::Repeat((corner - start) * turn, 360.0f);
        // A corner exactly at the end of the sweep is left out because the closing vertex lands
        // there.
        if (distance <= 0.0f || distance >= sweep) continue;
        int at = count++;
        // Insertion sort by distance, since the fan must meet the corners in sweep order. Half a
        // clockwise fill from the bottom keeps 225 and 135, met in the table as 135 and then 225.
        while (at > 0 && cornerDistance[static_cast<size_t>(at - 1)] > distance) {
            cornerDistance[static_cast<size_t>(at)] = cornerDistance[static_cast<size_t>(at - 1)];
            corners[static_cast<size_t>(at)] = corners[static_cast<size_t>(at - 1)];
            --at;
        }
        cornerDistance[static_cast<size_t>(at)] = distance;
        corners[static_cast<size_t>(at)] = SquareBoundary(corner);
    }

    const SquareMap map{rect, uv};
    const uint32_t centre = mesh.AddVertex(map.Position(Vec2(0.0f)), map.Uv(Vec2(0.0f)), color);
    auto add = [&](Vec2 p) { return mesh.AddVertex(map.Position(p), map.Uv(p), color); };
    uint32_t previous = add(SquareBoundary(start));
    auto fan = [&](uint32_t next) {
        // A counterclockwise sweep swaps the last two vertices so that the triangles still wind
        // clockwise.
        if (clockwise) {
            mesh.AddTriangle(centre, previous, next);
        } else {
            mesh.AddTriangle(centre, next, previous);
        }
        previous = next;
    };
    for (int i = 0; i < count; ++i) fan(add(corners[static_cast<size_t>(i)]));
    // A full fill ends on the very point it started from, so rounding in the angle cannot leave a
    // gap.
    fan(add(amount >= 1.0f ? SquareBoundary(start) : SquareBoundary(start + sweep * turn)));
}

}  // namespace

void Filled(UIMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
            bool clockwise, Color color) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    switch (method) {
        case FillMethod::Horizontal: {
            Rect part = rect;
            Rect partUv = uv;
            part.width = rect.width * amount;
            // Both rectangles shrink by the same share, so the picture is uncovered and not
            // squashed.
            partUv.width = uv.width * amount;
            if (origin == static_cast<int>(OriginHorizontal::Right)) {
                // Filling from the right keeps the right edge fixed: at 0.3 of a width of 100, the
                // part starts 30 before xMax.
                part.x = rect.xMax() - part.width;
                partUv.x = uv.xMax() - partUv.width;
            }
            Simple(mesh, part, partUv, color);
            return;
        }
        case FillMethod::Vertical: {
            Rect part = rect;
            Rect partUv = uv;
            part.height = rect.height * amount;
            partUv.height = uv.height * amount;
            if (origin == static_cast<int>(OriginVertical::Top)) {
                part.y = rect.yMax() - part.height;
                partUv.y = uv.yMax() - partUv.height;
            }
            Simple(mesh, part, partUv, color);
            return;
        }
        case FillMethod::Radial360: Radial(mesh, rect, uv, origin, amount, clockwise, color); return;
    }
}

}  // namespace engine::image_geometry
