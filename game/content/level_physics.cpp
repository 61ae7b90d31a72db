/*
 * Gives a level its collision shapes: the road's surface, a flat box of ground, walls along the
 * edges and trigger boxes. The ground and the walls are derived from the samples of the finished
 * spline, so the track must be sampled before they are added. Both go on the ground layer as
 * children of the level's root.
 */
#include "game/content/level_physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/content/layers.h"

namespace game::content {

// The collider gets its own copy of the mesh, so the caller may change or drop `surface`
// afterwards.
void AddRoadCollider(engine::GameObject& road, const engine::Mesh& surface) {
    road.AddComponent<engine::MeshCollider>().SetSharedMesh(std::make_shared<const engine::Mesh>(surface));
}

void AddGround(engine::GameObject& root, const engine::SplineComputer& track, const LevelFile& file) {
    // The bounds start inverted, so the first sample sets both; the track needs at least one.
    engine::Vec3 low(std::numeric_limits<float>::max());
    engine::Vec3 high(std::numeric_limits<float>::lowest());
    engine::SplineSample sample;
    for (int i = 0; i < track.sampleCount(); ++i) {
        track.GetSample(i, sample);
        low = glm::min(low, sample.position);
        high = glm::max(high, sample.position);
    }
    const float reach = file.roadWidth + file.ground.margin;
    // The ground lies a little below the lowest stretch of road, so that it never shows through it.
    constexpr float kThickness = 2.0f;
    constexpr float kBelowRoad = 1.5f;
    engine::GameObject& ground = root.CreateChild("Ground");
    ground.SetLayer(layers::kGround);
    // The box is placed by its centre: 1.5 + 1 = 2.5 below the lowest sample, which puts its top
    // 1.5 below it.
    ground.transform().SetPosition(engine::Vec3((low.x + high.x) * 0.5f, low.y - kBelowRoad - kThickness * 0.5f,
                                                (low.z + high.z) * 0.5f));
    auto& box = ground.AddComponent<engine::BoxCollider>();
    // The reach is added at both ends: a track 200 wide with a reach of 17.5 + 80 = 97.5 gets 395
    // of ground.
    box.SetSize(engine::Vec3(high.x - low.x + reach * 2.0f, kThickness, high.z - low.z + reach * 2.0f));
}

void AddBarriers(engine::GameObject& root, const engine::SplineComputer& track, float halfWidth) {
    constexpr float kHeight = 1.6f;
    // A wall point is kept only when no other stretch of the track comes nearer than this.
    const float clear = halfWidth - 0.25f;
    const double length = track.CalculateLength();
    auto mesh = std::make_shared<engine::Mesh>();
    engine::SplineSample sample;
    engine::SplineSample nearest;
    for (float side : {-1.0f, 1.0f}) {
        // Starts closed for each side, or the first quad of the right wall would join the end of
        // the left one.
        bool open = false;  // the previous sample added an edge that a quad can join
        for (int i = 0; i < track.sampleCount(); ++i) {
            track.GetSample(i, sample);
            const engine::Vec3 foot = sample.position + sample.right * (side * halfWidth);
            track.Project(foot, nearest);
            // The difference in percent becomes a distance along the track, so the wall's own
            // stretch does not count as another one.
            const bool elsewhere = std::abs(nearest.percent - sample.percent) * length > halfWidth * 2.0;
            if (elsewhere && glm::distance(foot, nearest.position) < clear) {
                open = false;
                continue;
            }
            // Each kept sample adds a bottom and a top vertex and a skipped one adds none, so the
            // previous pair is at base - 2 and base - 1.
            const auto base = static_cast<uint32_t>(mesh->positions.size());
            mesh->positions.push_back(foot - sample.up * 0.5f);
            mesh->positions.push_back(foot + sample.up * kHeight);
            if (open) {
                // Both faces, so that the wall stops cars from either side.
                const uint32_t a = base - 2, b = base - 1, c = base, d = base + 1;
                for (uint32_t index : {a, b, c, c, b, d, a, c, b, c, d, b}) mesh->indices.push_back(index);
            }
            open = true;
        }
    }
    if (mesh->indices.empty()) return;
    engine::GameObject& barriers = root.CreateChild("Barriers");
    barriers.SetLayer(layers::kGround);
    barriers.AddComponent<engine::MeshCollider>().SetSharedMesh(std::move(mesh));
}

void AddTriggerBox(engine::GameObject& object, const engine::Vec3& size, const engine::Vec3& center) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    box.SetIsTrigger(true);
}

}  // namespace game::content
