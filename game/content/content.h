#pragma once
#include <string>
#include <vector>

// Registers every scene and template of the game with the engine.
namespace game::content {

// The scene the game boots into.
inline constexpr const char* kBootScene = "EmptyScene";

void RegisterAll();

// Whether the developers' overlay is up from the first frame (F3 or a three-finger tap toggles it).
void ShowDebugOverlayAtStart(bool shown);
bool DebugOverlayShownAtStart();

// The scenes a run can start straight in (the level scenes, the chapter map, the toolkit, the proving
// ground), by name; needs the designer data installed.
std::vector<std::string> StartableSceneNames();
// Makes the run's first load open `name` (one of StartableSceneNames(); ArgumentError otherwise) and
// returns the scene the run is to boot into: the boot scene, or a scene that stands alone.
std::string StartInScene(const std::string& name);

// The parts, registered by RegisterAll.
void RegisterBootScenes();
// The generated clips, by the names the audio table gives them; before any asset that names a clip.
void RegisterAudioContent();
void RegisterLevelScenes();
// The currency displays, before any asset that names them.
void RegisterCurrencyTemplates();
// The pooled copies, under their pool names, before the pool table names them.
void RegisterPoolTemplates();

}  // namespace game::content
