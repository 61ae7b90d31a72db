#include "game/race/environment_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "game/race/environment_info.h"

void EnvironmentController::Initialize() {
    if (engine::Prefs::GetInt("Level", 0) < kRandomSkyFromLevel) return;
    if (!EnvironmentInfo || EnvironmentInfo->SkyboxMaterials.empty()) return;
    const auto& skies = EnvironmentInfo->SkyboxMaterials;
    const int pick = engine::Random::Range(0, static_cast<int>(skies.size()));
    if (engine::Scene* scene = gameObject().scene()) scene->skybox = skies[static_cast<size_t>(pick)];
}
