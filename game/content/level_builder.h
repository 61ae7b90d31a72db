#pragma once
// Builds a level from its file: the same tree serves as a level scene of its own and as a level template.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "game/content/level_file.h"

namespace game::content {

// Lays out the level below `root` (which becomes the level's marker object).
void BuildLevelTree(engine::GameObject& root, const LevelFile& file);

// The level's own sky: a Sky material with the file's gradient, which the random skies of later levels
// replace.
engine::MaterialRef LevelSky(const LevelFile& file, const std::string& name);

// The level scene for `levels/<name>.json`; the file is read when the scene is built, so a broken file
// refuses only its own level.
void BuildLevelScene(engine::Scene& scene, const std::string& name);

}  // namespace game::content
