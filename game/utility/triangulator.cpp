/*
 * Fills a polygon outline with a flat mesh. DoTriangulate copies the handler's corners and
 * material, turns the corners into vertices and takes the indices from Triangulate. That function
 * finds the winding from the signed area, then repeatedly cuts off a corner whose triangle holds
 * no other remaining corner, until three are left.
 */
#include "game/utility/triangulator.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace Vorn::Utility::Triangulator {

namespace {

using engine::Vec2;

// Twice the signed area of abc, positive for a left turn: (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

float SignedArea(const std::vector<Vec2>& points) {
    float area = 0.0f;
    // j trails i and starts at the last corner, so the closing edge is counted too.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    return area * 0.5f;
}

// Whether p lies inside or on the triangle abc, whose corners turn the way `turn` says (+1 or -1).
bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float turn) {
    return Cross(a, b, p) * turn >= 0.0f && Cross(b, c, p) * turn >= 0.0f && Cross(c, a, p) * turn >= 0.0f;
}

}  // namespace

std::vector<int32_t> Triangulate(const std::vector<Vec2>& points) {
    std::vector<int32_t> triangles;
    const size_t n = points.size();
    if (n < 3) return triangles;
    const float area = SignedArea(points);
    if (area == 0.0f) return triangles;
    // Counter-clockwise corners turn left (+1); the output is made clockwise either way.
    const float turn = area > 0.0f ? 1.0f : -1.0f;
    std::vector<int32_t> left;
    left.reserve(n);
    for (size_t i = 0; i < n; ++i) left.push_back(static_cast<int32_t>(i));
    // n corners make n - 2 triangles: 5 corners give 3 triangles, 9 indices.
    triangles.reserve((n - 2) * 3);

    size_t misses = 0;
    size_t at = 0;
    // A full round of misses means no ear is left, which ends the loop for outlines that cannot be
    // clipped further.
    while (left.size() > 3 && misses < left.size()) {
        const size_t count = left.size();
        const int32_t a = left[(at + count - 1) % count];
        const int32_t b = left[at % count];
        const int32_t c = left[(at + 1) % count];
        // Strictly greater, so straight and inward corners are not ears.
        bool ear = Cross(points[a], points[b], points[c]) * turn > 0.0f;
        for (size_t k = 0; ear && k < count; ++k) {
            const int32_t other = left[k];
            // The triangle's own corners lie on its border and would count as inside.
            if (other == a || other == b || other == c) continue;
            if (Inside(points[other], points[a], points[b], points[c], turn)) ear = false;
        }
        if (!ear) {
            ++misses;
            at = (at + 1) % count;
            continue;
        }
        if (turn > 0.0f) {
            triangles.insert(triangles.end(), {a, c, b});
        } else {
            triangles.insert(triangles.end(), {a, b, c});
        }
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at % count));
        misses = 0;
        // Erasing moves the next corner into this slot; after removing the last of 5, at goes from
        // 4 to 0.
        at = at % left.size();
    }
    if (left.size() == 3) {
        if (turn > 0.0f) {
            triangles.insert(triangles.end(), {left[0], left[2], left[1]});
        } else {
            triangles.insert(triangles.end(), {left[0], left[1], left[2]});
        }
    }
    return triangles;
}

void PolygonTester::DoTriangulate() {
    PointGizmoHandler& source = handler.Checked();
    vertices2D = source.GetPoints();
    meshMaterial = source.textureMaterial;
    // A fresh mesh each time, so a repeated run replaces the shape instead of adding to it.
    auto mesh = std::make_shared<engine::Mesh>();
    for (const Vec2& point : vertices2D) mesh->positions.emplace_back(point.x, point.y, 0.0f);
    // Flat, facing the camera that looks along +z.
    mesh->normals.assign(mesh->positions.size(), engine::Vec3(0.0f, 0.0f, -1.0f));
    // Vertices were added in corner order, so corner indices serve directly as vertex indices.
    for (int32_t index : Triangulate(vertices2D)) mesh->indices.push_back(static_cast<uint32_t>(index));
    engine::MeshRenderer* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    if (renderer->materials().empty()) {
        renderer->SetMaterial(0, meshMaterial);
    } else {
        renderer->SetMaterials({meshMaterial});
    }
}

}  // namespace Vorn::Utility::Triangulator
