#pragma once
// The physical parts of a level: the road's collider from its mesh, the ground, trigger volumes.
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/spline/spline_computer.h"
#include "game/content/level_file.h"

namespace game::content {

void AddRoadCollider(engine::GameObject& road, const engine::Mesh& surface);
// A wide flat ground under the whole track, a little below its lowest point.
void AddGround(engine::GameObject& root, const engine::SplineComputer& track, const LevelFile& file);
// Low walls along both edges of the road's shoulder, so that no car leaves the track for good. Where
// the track doubles back close to itself a wall would cross the other stretch: there it is left out.
void AddBarriers(engine::GameObject& root, const engine::SplineComputer& track, float halfWidth);
void AddTriggerBox(engine::GameObject& object, const engine::Vec3& size, const engine::Vec3& center);

}  // namespace game::content
