#include "game/race/environment_controller.h"

#include <algorithm>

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
    const engine::MaterialRef& sky = skies[static_cast<size_t>(pick)];
    if (engine::Scene* scene = gameObject().scene()) scene->skybox = sky;
    if (engine::SceneLighting* light = lighting.Get()) {
        LightBySky(*light, sky->GetColor("_TopColor"), sky->GetColor("_BottomColor"), ground);
    }
}

void LightBySky(engine::SceneLighting& light, engine::Color top, engine::Color bottom, engine::Color ground) {
    // The sun adds the rest: together they light a face turned to both at about full colour.
    light.ambientSky = engine::Color::Lerp(top, bottom, 0.35f) * 0.5f;
    light.ambientSky.a = 1.0f;
    // The ground bounces a dim share of its own colour, warmed by the horizon's light.
    engine::Color below = engine::Color::Lerp(ground, bottom, 0.3f) * 0.35f;
    const engine::Color floor(0.1f, 0.11f, 0.14f, 1.0f);
    below = engine::Color(std::max(below.r, floor.r), std::max(below.g, floor.g), std::max(below.b, floor.b), 1.0f);
    light.ambientGround = below;
    light.fog = true;
    light.fogColor = bottom;
    light.fogColor.a = 1.0f;
}
