#pragma once
#include "game/core/vorn_behaviour.h"

namespace Vellox {

// Runs the initialisation pass over its own subtree, inactive objects included, at its priority.
class Initializer : public Vorn::Managers::Game::VornBehaviour {
public:
    bool runInitializer = false;

    void OnSceneLoadComplete() override;
    std::string FullTypeName() const override { return "Vellox.Initializer"; }
};

}  // namespace Vellox
