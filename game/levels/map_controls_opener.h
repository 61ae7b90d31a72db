#pragma once
// MapControlsOpener: the chapter map's hand-over to the game panel: once the map is set up, the map
// controls (from which the next race starts) are switched on.
#include "game/core/vorn_behaviour.h"

namespace Vorn::LevelSystem {

class MapControlsOpener : public Vorn::Managers::Game::VornBehaviour {
public:
    void OnSceneLoadComplete() override;
    std::string FullTypeName() const override { return "Vorn.LevelSystem.MapControlsOpener"; }
};

}  // namespace Vorn::LevelSystem
