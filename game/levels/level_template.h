#pragma once
#include "game/core/vorn_behaviour.h"

namespace Vorn::Managers::Scene {

// Marks the root of every level template.
class LevelTemplate : public Vorn::Managers::Game::VornBehaviour {
public:
    void OnSceneLoadComplete() override;
    void Dispose() {}
    std::string FullTypeName() const override { return "Vorn.Managers.Scene.LevelTemplate"; }
};

}  // namespace Vorn::Managers::Scene
