#pragma once
// GameManager: turns the level events into the game's flow: it starts a loaded level's objects, raises
// LevelStart once per level, advances the saved level counter after a won race, rebuilds the level order
// when it has been played through, and reloads through the level loader scene.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/scene_manager.h"
#include "game/levels/level_list.h"

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers {

class GameManager : public engine::Behaviour {
public:
    bool FirstOpen = true;
    int32_t tutorialLevelCount = 0;
    int32_t totalLevelCount = 0;
    bool shuffle = false;
    bool startGame = false;
    bool firstOpen = false;

    void Initialize();
    // Raises LevelStart, once per level; designers bind it to the control that starts the race.
    void StartGame();
    void StartGame(Events::EventArgs* args);

    void LevelLoaded(Events::EventArgs* args);
    void LoadLevel(Events::EventArgs* args);
    void LevelSuccess(Events::EventArgs* args);

    Scene::LevelList CreateLevelList() const;

    // True from a load's request until its level (or the map) has arrived.
    bool LevelLoadUnderWay() const;

private:
    engine::AsyncOperationPtr loaderLoad_;
    bool levelLoadUnderWay_ = false;
};

}  // namespace Vorn::Managers
