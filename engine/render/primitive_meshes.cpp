/*
 * Builds boxes, cylinders, spheres and capsules as shared, read-only meshes. A public function
 * rejects bad sizes and counts, looks its arguments up in its own static map through Cached, and
 * runs the builder on a miss. The round solids describe an outline as ProfilePoints, which Lathe
 * turns into rings of vertices, while the box lays out its six faces directly. Both routes end in
 * AddTriangle, which settles the winding from the vertex normals, so positions and normals must be
 * in the mesh before it is called.
 */
#include "engine/render/primitive_meshes.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Zero is allowed and gives a flat or empty mesh, as AddTriangle drops what has no area. NaN must
// stop here: neither less nor greater than any number, it would break the ordering of the cache
// keys.
void CheckSize(float value, const char* what) {
    if (!std::isfinite(value) || value < 0.0f) {
        throw ArgumentError(fmt::format("a mesh {} must be a finite number >= 0, got {}", what, value));
    }
}

void CheckCount(int value, int minimum, const char* what) {
    if (value < minimum)
        throw ArgumentError(fmt::format("a mesh needs at least {} {}, got {}", minimum, what, value));
}

// Adds a triangle wound clockwise as seen from the side its vertex normals face (the front). Triangles
// without area are left out.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The cross product is twice the triangle's area long, so this drops areas of about 5e-11
    // square units or less.
    if (glm::dot(face, face) <= 1e-20f) return;
    const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // In our left-handed frame the plain cross product of a clockwise triangle points to its front.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// One point of a profile turned around the Y axis: its distance from the axis, its height, and its
// normal in the (outward, up) plane.
struct ProfilePoint {
    float radius;
    float y;
    float normalOut;
    float normalUp;
};

// Appends after what the mesh already holds, so several calls can build one solid. Needs at least
// two profile points, because v divides by size - 1. Two points and 16 segments append 2 x 17 = 34
// vertices.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    const auto ring = static_cast<uint32_t>(segments + 1);  // the seam is doubled for its texture coordinates
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(angle), c = std::cos(angle);
            mesh.positions.emplace_back(p.radius * s, p.y, p.radius * c);
            mesh.normals.push_back(glm::normalize(Vec3(p.normalOut * s, p.normalUp, p.normalOut * c)));
            // v follows the point's index, not the distance along the outline: in a capsule of 10
            // points the straight wall gets 1/9 of the texture however long it is.
            mesh.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(segments),
                                  static_cast<float>(i) / static_cast<float>(profile.size() - 1));
            mesh.colors.push_back(Color::white());
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // a and b lie on ring i, c and d beside them on the next ring, and the two triangles
            // share the diagonal a-d. At the centre of a cylinder cap the radius is 0, so two
            // corners coincide and one triangle is dropped.
            const uint32_t a = first + i * ring + j, b = a + 1, c = a + ring, d = c + 1;
            AddTriangle(mesh, a, c, d);
            AddTriangle(mesh, a, d, b);
        }
    }
}

// Appends rings + 1 points in rising height, so a bottom half followed by a top half forms one
// outline. With rings = 2, t runs 1, 0.5, 0 for the bottom and 0, 0.5, 1 for the top.
void AddHemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, int rings, bool top) {
    for (int i = 0; i <= rings; ++i) {
        // From the pole to the equator for the bottom half, from the equator to the pole for the top.
        const float t = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
        const float polar = t * kPi / 2.0f;  // 0 at the equator
        const float up = top ? std::sin(polar) : -std::sin(polar);
        profile.push_back({radius * std::cos(polar), centreY + radius * up, std::cos(polar), up});
    }
}

template <class Key, class Build>
std::shared_ptr<const Mesh> Cached(std::map<Key, std::shared_ptr<const Mesh>>& cache, const Key& key,
                                   Build build) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Stored only once the build has succeeded, so a throwing build leaves no entry. Entries stay
    // until the program ends.
    auto mesh = std::make_shared<const Mesh>(build());
    cache.emplace(key, mesh);
    return mesh;
}

Mesh BuildBox(Vec3 size) {
    Mesh mesh;
    const Vec3 half = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The face's up and right as seen by someone looking at it from the front.
        const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // up must not be parallel to n or this would be zero, hence +Z for the top and bottom
        // faces. For n = (0, 0, -1) it gives (1, 0, 0).
        const Vec3 right = glm::cross(up, -n);
        const auto first = static_cast<uint32_t>(mesh.positions.size());
        const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const Vec2& k : corners) {
            mesh.positions.push_back((n + right * k.x + up * k.y) * half);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back((k.x + 1) * 0.5f, (k.y + 1) * 0.5f);
            mesh.colors.push_back(Color::white());
        }
        AddTriangle(mesh, first, first + 1, first + 2);
        AddTriangle(mesh, first, first + 2, first + 3);
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> BoxMesh(Vec3 size) {
    CheckSize(size.x, "width");
    CheckSize(size.y, "height");
    CheckSize(size.z, "depth");
    static std::map<std::tuple<float, float, float>, std::shared_ptr<const Mesh>> cache;
    return Cached(cache, std::make_tuple(size.x, size.y, size.z), [&] { return BuildBox(size); });
}

std::shared_ptr<const Mesh> CylinderMesh(float radius, float height, int segments) {
    CheckSize(radius, "radius");
    CheckSize(height, "height");
    CheckCount(segments, 3, "segments");
    static std::map<std::tuple<float, float, int>, std::shared_ptr<const Mesh>> cache;
    return Cached(cache, std::make_tuple(radius, height, segments), [&] {
        Mesh mesh;
        const float h = height * 0.5f;
        // Wall and caps are separate lathes because the rim needs two normals, outward for the
        // wall and up or down for the cap; shared vertices would smooth the edge away.
        Lathe(mesh, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
        Lathe(mesh, {{0, -h, 0, -1}, {radius, -h, 0, -1}}, segments);
        Lathe(mesh, {{radius, h, 0, 1}, {0, h, 0, 1}}, segments);
        return mesh;
    });
}

std::shared_ptr<const Mesh> SphereMesh(float radius, int rings, int segments) {
    CheckSize(radius, "radius");
    CheckCount(rings, 2, "rings");
    CheckCount(segments, 3, "segments");
    static std::map<std::tuple<float, int, int>, std::shared_ptr<const Mesh>> cache;
    return Cached(cache, std::make_tuple(radius, rings, segments), [&] {
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i) {
            const float polar = kPi * static_cast<float>(i) / static_cast<float>(rings);  // 0 at the bottom
            const float out = std::sin(polar), up = -std::cos(polar);
            profile.push_back({radius * out, radius * up, out, up});
        }
        Mesh mesh;
        Lathe(mesh, profile, segments);
        return mesh;
    });
}

std::shared_ptr<const Mesh> CapsuleMesh(float radius, float height, int rings, int segments) {
    CheckSize(radius, "radius");
    CheckSize(height, "height");
    CheckCount(rings, 1, "rings");
    CheckCount(segments, 3, "segments");
    static std::map<std::tuple<float, float, int, int>, std::shared_ptr<const Mesh>> cache;
    return Cached(cache, std::make_tuple(radius, height, rings, segments), [&] {
        // Height of the upper hemisphere's centre: radius 0.5 and height 3 give 1, and Lathe joins
        // the equators at -1 and 1 into the wall. When the clamp gives 0 they coincide and the
        // triangles between them are dropped.
        const float centre = std::max(height * 0.5f - radius, 0.0f);
        std::vector<ProfilePoint> profile;
        AddHemisphere(profile, radius, -centre, rings, false);
        AddHemisphere(profile, radius, centre, rings, true);
        Mesh mesh;
        Lathe(mesh, profile, segments);
        return mesh;
    });
}

}  // namespace engine
