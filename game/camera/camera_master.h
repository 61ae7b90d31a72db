#pragma once
#include "game/core/vorn_behaviour.h"

// The race camera director.
class CameraMaster : public Vorn::Managers::Game::VornBehaviour {
public:
    void OnSceneLoadComplete() override {}
    std::string FullTypeName() const override { return "CameraMaster"; }
};
