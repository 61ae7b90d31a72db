/*
 * Registers the game's scenes and templates with the engine and picks the scene a run boots into.
 * RegisterAll runs the parts in a fixed order, since later ones name what earlier ones registered.
 * The two start-scene functions ask the level manager, fetched through the asset loader on each
 * call, so they need its data. The overlay flag is process-wide and starts off.
 */
#include "game/content/content.h"

#include "engine/assets/assets.h"
#include "engine/core/scene_manager.h"
#include "game/content/proving_ground.h"
#include "game/content/race_templates.h"
#include "game/content/toolkit_scene.h"
#include "game/levels/level_manager.h"

namespace game::content {

namespace {

Vorn::Managers::LevelManager& Levels() {
    return engine::Assets::Load<Vorn::Managers::LevelManager>("managers/LevelManager");
}

bool debugOverlayAtStart = false;

}  // namespace

void ShowDebugOverlayAtStart(bool shown) { debugOverlayAtStart = shown; }
bool DebugOverlayShownAtStart() { return debugOverlayAtStart; }

void RegisterAll() {
    RegisterAudioContent();
    RegisterCurrencyTemplates();
    RegisterPoolTemplates();
    RegisterRaceTemplates();
    RegisterBootScenes();
    RegisterLevelScenes();
    engine::SceneManager::Register(kToolkitScene, "Scenes/Toolkit.scene", BuildToolkitScene);
    RegisterProvingGround();
}

std::vector<std::string> StartableSceneNames() {
    std::vector<std::string> names = Levels().StartableScenes();
    names.emplace_back(kToolkitScene);
    names.emplace_back(kProvingGroundScene);
    return names;
}

std::string StartInScene(const std::string& name) {
    // The toolkit and the proving ground stand alone: no managers, no race.
    if (name == kToolkitScene) return kToolkitScene;
    if (name == kProvingGroundScene) return kProvingGroundScene;
    // The manager takes the name; the caller still gets the boot scene back.
    Levels().StartWith(name);
    return kBootScene;
}

}  // namespace game::content
