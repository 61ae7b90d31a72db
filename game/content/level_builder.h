#pragma once
// Builds a level from its file: the same tree serves as a level scene of its own and as a level template.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/content/level_file.h"

namespace game::content {

// Lays out the level below `root` (which becomes the level's marker object).
void BuildLevelTree(engine::GameObject& root, const LevelFile& file);

// The level scene for `levels/<name>.json`; the file is read when the scene is built, so a broken file
// refuses only its own level.
void BuildLevelScene(engine::Scene& scene, const std::string& name);

}  // namespace game::content
