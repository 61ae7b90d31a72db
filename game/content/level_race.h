#pragma once
// The race of a level: the cars on the start grid, the systems that rank and balance them, the
// tutorials, the finish show room, the camera rig and the race display.
#include "engine/core/game_object.h"
#include "engine/spline/spline_computer.h"
#include "game/content/level_file.h"

class GameClassesReferences;

namespace game::content {

void BuildRace(engine::GameObject& root, const LevelFile& file, engine::SplineComputer& track,
               GameClassesReferences& references);

}  // namespace game::content
