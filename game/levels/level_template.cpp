/*
 * Writes the name of the template's game object to the log when its scene load completes.
 */
#include "game/levels/level_template.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Vorn::Managers::Scene {

void LevelTemplate::OnSceneLoadComplete() { engine::Log::Info("Initalized Level: {}", gameObject().name()); }

}  // namespace Vorn::Managers::Scene
