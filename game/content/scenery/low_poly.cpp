/*
 * Collects flat-shaded coloured geometry in a single mesh that grows with every call. Frustum, Box
 * and Lump break their solids into calls to Triangle and Quad, which work out the normal and turn
 * the face away from a point known to lie inside the solid. Append copies a finished mesh in under
 * a transform instead. Positions, normals, texture coordinates and colours have to grow in step,
 * because new indices are counted from the number of positions already stored.
 */
#include "game/content/scenery/low_poly.h"

#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/random.h"

namespace game::content::scenery {

namespace {

using engine::Color;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;

// Rotates about the vertical axis, with a positive turn taking +Z towards +X: (0, 0, 1) turned by
// a quarter circle becomes (1, 0, 0). Frustum's ring runs in the same sense.
Vec3 Turned(Vec3 v, float turn) {
    const float s = std::sin(turn), c = std::cos(turn);
    return Vec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

}  // namespace

// The corners may come in either order, since `inside` decides the winding. For (0,0,0), (0,0,1),
// (1,0,0) the cross product points up: a point below keeps the order, a point above swaps b and c
// and turns the normal down.
void LowPoly::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 inside) {
    Vec3 face = glm::cross(b - a, c - a);
    const float area = glm::length(face);
    // The length is twice the triangle's area. Dropping collapsed triangles here also keeps the
    // division below from dividing by zero.
    if (area <= 1e-10f) return;
    // In our left-handed frame the plain cross product of a clockwise triangle points to its front.
    if (glm::dot(face, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        face = -face;
    }
    const Vec3 normal = face / area;
    const auto first = static_cast<uint32_t>(mesh_.positions.size());
    for (const Vec3& p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
        mesh_.uvs.emplace_back(p.x, p.z);
        mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}

// The corners must follow one another round the edge, in either direction, because the face is
// split along the diagonal from a to c.
void LowPoly::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec3 inside) {
    // Four vertices for the two triangles, a third fewer to keep and to shade every frame (the
    // barriers alone are over ten thousand faces). A face that bends a little, as the blocks do along
    // a banked curve, takes the mean of its two halves' normals.
    Vec3 face = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const float area = glm::length(face);
    // If only one half has collapsed, the other still supplies the normal and the face is kept.
    // Frustum relies on this when its bottom radius is zero.
    if (area <= 1e-10f) return;
    if (glm::dot(face, (a + b + c + d) * 0.25f - inside) < 0.0f) {
        // Swapping b and d reverses the winding but leaves the diagonal from a to c in place, so a
        // bent face keeps its fold.
        std::swap(b, d);
        face = -face;
    }
    const Vec3 normal = face / area;
    const auto first = static_cast<uint32_t>(mesh_.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
        mesh_.uvs.emplace_back(p.x, p.z);
        mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// `base` is the centre of the bottom, and `bottom` and `top` are radii. At least three segments
// are needed to enclose a volume.
void LowPoly::Frustum(Vec3 base, float bottom, float top, float height, int segments, Color color, float turn) {
    const Vec3 inside = base + Vec3(0.0f, height * 0.4f, 0.0f);
    const Vec3 up(0.0f, height, 0.0f);
    std::vector<Vec3> ring;
    for (int i = 0; i < segments; ++i) {
        const float angle = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        ring.emplace_back(std::sin(angle), 0.0f, std::cos(angle));
    }
    for (int i = 0; i < segments; ++i) {
        const Vec3& r0 = ring[static_cast<size_t>(i)];
        // The modulo closes the ring: with six segments the last side joins point 5 to point 0.
        const Vec3& r1 = ring[static_cast<size_t>((i + 1) % segments)];
        const Vec3 a = base + r0 * bottom, b = base + r1 * bottom;
        // A top radius of zero or less makes a cone, whose sides meet in one point and need no
        // cap.
        if (top <= 0.0f) {
            Triangle(a, b, base + up, color, inside);
        } else {
            Quad(a, b, base + up + r1 * top, base + up + r0 * top, color, inside);
            Triangle(base + up, base + up + r0 * top, base + up + r1 * top, color, inside);
        }
        if (bottom > 0.0f) Triangle(base, a, b, color, inside);
    }
}

void LowPoly::Box(Vec3 center, Vec3 size, Color color, float turn) {
    const Vec3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return center + Turned(Vec3(x * h.x, y * h.y, z * h.z), turn); };
    // Corners 0 to 3 run round the side at negative z and 4 to 7 repeat that order at positive z,
    // so i and i + 4 face each other. The lists below only have to follow the edge of a side, as
    // Quad settles the direction from the centre.
    const Vec3 c[8] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1),
                       corner(-1, -1, 1),  corner(1, -1, 1),  corner(1, 1, 1),  corner(-1, 1, 1)};
    Quad(c[0], c[1], c[2], c[3], color, center);
    Quad(c[4], c[5], c[6], c[7], color, center);
    Quad(c[0], c[4], c[7], c[3], color, center);
    Quad(c[1], c[5], c[6], c[2], color, center);
    Quad(c[3], c[2], c[6], c[7], color, center);
    Quad(c[0], c[1], c[5], c[4], color, center);
}

void LowPoly::Lump(Vec3 center, Vec3 scale, float roughness, uint32_t seed, Color color) {
    // A coarse sphere: few enough facets to read as low-poly, enough to look round.
    engine::Rng rng(seed);
    constexpr int kRings = 4, kSegments = 7;
    std::vector<Vec3> points;
    for (int i = 0; i <= kRings; ++i) {
        const float polar = kPi * static_cast<float>(i) / kRings;
        for (int j = 0; j < kSegments; ++j) {
            const float angle = 2.0f * kPi * static_cast<float>(j) / kSegments;
            // The poles are one point each: they keep the radius.
            const float push = 1.0f + rng.Range(-roughness, roughness);
            // The random draw above is made for the pole points too, although they ignore it.
            // Skipping it there would shift the sequence and change the shape that a given seed
            // produces.
            const float r = (i == 0 || i == kRings) ? 1.0f : push;
            points.push_back(Vec3(std::sin(polar) * std::sin(angle) * r, -std::cos(polar) * r,
                                  std::sin(polar) * std::cos(angle) * r));
        }
    }
    // Segment 7 wraps to segment 0, so both sides of the seam use the same displaced points and no
    // gap opens.
    auto at = [&](int ring, int segment) {
        return center + points[static_cast<size_t>(ring * kSegments + (segment % kSegments))] * scale;
    };
    for (int i = 0; i < kRings; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            const Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // The displaced corners rarely lie in one plane, so each half gets its own normal and
            // shows as a facet. In the bottom ring a and b coincide, and Triangle drops this half.
            Triangle(a, b, c, color, center);
            Triangle(a, c, d, color, center);
        }
    }
}

void LowPoly::Append(const engine::Mesh& mesh, const engine::Mat4& placement, Color color) {
    const auto first = static_cast<uint32_t>(mesh_.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: doubling x turns (1,
    // 1, 0) into (0.5, 1, 0) before normalising. The placement must be invertible, so no axis may
    // be scaled to zero.
    const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(engine::Mat3(placement)));
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        mesh_.positions.push_back(Vec3(placement * engine::Vec4(mesh.positions[i], 1.0f)));
        mesh_.normals.push_back(
            glm::normalize(normalMatrix * (mesh.normals.empty() ? Vec3(0, 1, 0) : mesh.normals[i])));
        mesh_.uvs.push_back(mesh.uvs.empty() ? engine::Vec2(0.0f) : mesh.uvs[i]);
        // Without colours of its own the mesh takes `color` unchanged; otherwise the two multiply
        // per channel, so 0.5 under 0.8 gives 0.4.
        const Color own = mesh.colors.empty() ? Color::white() : mesh.colors[i];
        mesh_.colors.push_back(Color(own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a));
    }
    // With 100 vertices already stored, index 3 becomes 103. The winding is copied as it is, so a
    // mirroring placement would turn the faces inside out.
    for (uint32_t index : mesh.indices) mesh_.indices.push_back(first + index);
}

}  // namespace game::content::scenery
