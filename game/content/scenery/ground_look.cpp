#include "game/content/scenery/ground_look.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace game::content::scenery {

namespace {

using engine::Color;
using engine::Vec3;

// Beside the bed the ground lies this far below its lowest edge (where the ground's collider lies under a
// flat track, so that a car that leaves the road's end stands on the ground it sees), and from there it
// slopes down to the level's lowest ground over this many units.
constexpr float kBelowBed = 1.5f;
constexpr float kSlope = 110.0f;
// The level's lowest ground: this far below the lowest stretch of road (where the collider's top is).
constexpr float kBaseBelowRoad = 1.5f;

float Lattice(int x, int z, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float x, float z, uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = Smooth(x - fx), tz = Smooth(z - fz);
    const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed);
    const float c = Lattice(ix, iz + 1, seed), d = Lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) * (1.0f - tz) + (c + (d - c) * tx) * tz;
}

}  // namespace

float Patches(float x, float z, float feature, uint32_t seed) {
    const float n = ValueNoise(x / feature, z / feature, seed) * 0.7f +
                    ValueNoise(x / (feature * 0.4f), z / (feature * 0.4f), seed + 7u) * 0.3f;
    return std::clamp(n, -1.0f, 1.0f);
}

GroundShape::GroundShape(const engine::SplineComputer& track, float bedHalfWidth)
    : halfWidth_(bedHalfWidth),
      low_(std::numeric_limits<float>::max()),
      high_(std::numeric_limits<float>::lowest()) {
    engine::SplineSample sample;
    samples_.reserve(static_cast<size_t>(track.sampleCount()));
    for (int i = 0; i < track.sampleCount(); ++i) {
        track.GetSample(i, sample);
        samples_.push_back({sample.position, sample.right});
        low_ = glm::min(low_, sample.position);
        high_ = glm::max(high_, sample.position);
    }
}

float GroundShape::HeightAt(float x, float z) const {
    const float base = low_.y - kBaseBelowRoad;
    if (samples_.empty()) return base;
    // The height beside the nearest stretch, then kept below every stretch whose bed could reach over
    // this point between two grid points.
    float nearestDistance = std::numeric_limits<float>::max();
    float nearestHeight = base;
    float ceiling = std::numeric_limits<float>::max();
    const float reach = halfWidth_ + 30.0f;
    for (const Stretch& s : samples_) {
        const float dx = x - s.position.x, dz = z - s.position.z;
        const float flat = std::sqrt(dx * dx + dz * dz);
        const float lowestEdge = s.position.y - std::abs(s.right.y) * halfWidth_ - kBelowBed;
        if (flat < reach) ceiling = std::min(ceiling, lowestEdge);
        if (flat < nearestDistance) {
            nearestDistance = flat;
            const float across = dx * s.right.x + dz * s.right.z;
            const float beyond = std::max(0.0f, std::abs(across) - halfWidth_);
            const float t = Smooth(std::clamp(beyond / kSlope, 0.0f, 1.0f));
            nearestHeight = lowestEdge + (base - lowestEdge) * t;
        }
    }
    return std::min(nearestHeight, ceiling);
}

std::shared_ptr<const engine::Mesh> GroundMesh(const GroundShape& shape, Color color, float reach, float cell,
                                               uint32_t seed) {
    const float x0 = shape.low().x - reach, z0 = shape.low().z - reach;
    const float x1 = shape.high().x + reach, z1 = shape.high().z + reach;
    const int columns = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell)));
    const int rows = std::max(1, static_cast<int>(std::ceil((z1 - z0) / cell)));
    const float dx = (x1 - x0) / static_cast<float>(columns), dz = (z1 - z0) / static_cast<float>(rows);
    auto mesh = std::make_shared<engine::Mesh>();
    // Only the GPU reads the ground (its collider is a box): a window frees these arrays once drawn.
    mesh->drawOnly = true;
    const Color light = Color::Lerp(color, Color(1.0f, 0.98f, 0.85f, 1.0f), 0.34f);
    const Color dark = Color::Lerp(color, Color(0.05f, 0.12f, 0.08f, 1.0f), 0.34f);
    // Sized up front: grown by doubling, the mesh would hold up to twice its size (for the whole run
    // of a headless race, and in a window until it is uploaded).
    const size_t points = static_cast<size_t>(rows + 1) * static_cast<size_t>(columns + 1);
    mesh->positions.reserve(points);
    mesh->uvs.reserve(points);
    mesh->colors.reserve(points);
    mesh->indices.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 6);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float x = x0 + dx * static_cast<float>(c), z = z0 + dz * static_cast<float>(r);
            mesh->positions.emplace_back(x, shape.HeightAt(x, z), z);
            mesh->uvs.emplace_back(x / cell, z / cell);
            const float p = Patches(x, z, 90.0f, seed);
            Color shade = p > 0.0f ? Color::Lerp(color, light, p) : Color::Lerp(color, dark, -p);
            shade.a = 1.0f;
            mesh->colors.push_back(shade);
        }
    }
    const auto stride = static_cast<uint32_t>(columns + 1);
    mesh->normals.assign(mesh->positions.size(), Vec3(0.0f));
    for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r) {
        for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
            const uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            // Clockwise seen from above in our left-handed frame: +Z then +X.
            for (uint32_t index : {a, d, e, a, e, b}) mesh->indices.push_back(index);
        }
    }
    // Smooth normals from the faces around each point.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        const Vec3 face = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
        for (uint32_t k : {a, b, c}) mesh->normals[k] += face;
    }
    for (Vec3& n : mesh->normals) n = glm::length(n) > 1e-8f ? glm::normalize(n) : Vec3(0, 1, 0);
    return mesh;
}

}  // namespace game::content::scenery
