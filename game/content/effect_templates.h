#pragma once
// The particle effects of the race. Each builder puts its effect on the given object (the object carries
// the effect's first particle system) and turns the object so that, placed on a car facing +Z, the
// effect flows the right way; the caller places it before or after.
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"

namespace game::content {

// Hot orange sparks where cars rub: a looping, emitting root and a glow below it. The pool's
// CarFrictionVFX.
void BuildSparkEffect(engine::GameObject& root);
// A quick, one-off puff of NOS in the canister's colour. The pool's NitroCollectBlue/NitroCollectOrange.
void BuildNitroBurst(engine::GameObject& root, engine::Color color);
// Streaks ahead of the car flowing back past it, in the car's own space; the faster the car, the
// faster SpeedFx runs them.
void BuildSpeedLines(engine::GameObject& root);
// The NOS exhaust, blown back from the tail.
void BuildExhaustSmoke(engine::GameObject& root);
// The burnout at the start while the finger holds the car on the line.
void BuildStartSmoke(engine::GameObject& root);
// Grass and earth thrown back and up when a car leaves the road.
void BuildGrassSpray(engine::GameObject& root);
// The smoke of a sliding tyre, rising from the wheel.
void BuildTyreSmoke(engine::GameObject& root);

}  // namespace game::content
