#pragma once
// Registers every scene and template of the game with the engine.
namespace game::content {

// The scene the game boots into.
inline constexpr const char* kBootScene = "EmptyScene";

void RegisterAll();

// The parts, registered by RegisterAll.
void RegisterBootScenes();
void RegisterLevelScenes();

}  // namespace game::content
