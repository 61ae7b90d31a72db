#include "game/content/level_physics.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/content/layers.h"

namespace game::content {

void AddRoadCollider(engine::GameObject& road, const engine::Mesh& surface) {
    road.AddComponent<engine::MeshCollider>().SetSharedMesh(std::make_shared<const engine::Mesh>(surface));
}

void AddGround(engine::GameObject& root, const engine::SplineComputer& track, const LevelFile& file) {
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
    ground.transform().SetPosition(engine::Vec3((low.x + high.x) * 0.5f, low.y - kBelowRoad - kThickness * 0.5f,
                                                (low.z + high.z) * 0.5f));
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize(engine::Vec3(high.x - low.x + reach * 2.0f, kThickness, high.z - low.z + reach * 2.0f));
}

void AddTriggerBox(engine::GameObject& object, const engine::Vec3& size, const engine::Vec3& center) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    box.SetIsTrigger(true);
}

}  // namespace game::content
