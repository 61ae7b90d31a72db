#pragma once
// Registers every scene and template of the game with the engine.
namespace game::content {

// The scene the game boots into.
inline constexpr const char* kBootScene = "EmptyScene";

void RegisterAll();

}  // namespace game::content
