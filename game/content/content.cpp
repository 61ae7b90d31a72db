#include "game/content/content.h"

#include "engine/assets/assets.h"
#include "game/content/race_templates.h"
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
}

std::vector<std::string> StartableSceneNames() { return Levels().StartableScenes(); }

void StartInScene(const std::string& name) { Levels().StartWith(name); }

}  // namespace game::content
