#pragma once
// RemoteConfigGetter: refreshes its shared variables from the remote configuration once when it is
// initialised and again after every level load. Nothing in the game initialises it by itself: a scene
// that wants the refresh calls Initialize once, after the registry has booted.
#include <vector>

#include "engine/core/behaviour.h"

class ScriptableVariable;

namespace Vorn::Managers::Events {
class EventArgs;
}

class RemoteConfigGetter : public engine::Behaviour {
public:
    // Designer-set; data assets, owned by the asset database.
    std::vector<ScriptableVariable*> variables;

    // Listens to LevelLoaded on the registry's event manager for as long as that manager lives.
    void Initialize();
    // In list order; a missing element stops the refresh there with a NullReferenceError.
    void GetVariablesFromRemote();
    void OnLevelLoaded(Vorn::Managers::Events::EventArgs* args);
};
