/*
 * Refreshes the listed variables from remote, once at initialisation and again at each LevelLoaded
 * event. The callback is registered before the first refresh, so it stays in place even if that
 * refresh throws.
 */
#include "game/services/remote_config_getter.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/services/scriptable_variable.h"

using Vorn::Managers::Events::EventManager;

void RemoteConfigGetter::Initialize() {
    EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelLoaded,
                     EventManager::SimpleCallback(this, &RemoteConfigGetter::OnLevelLoaded), false);
    GetVariablesFromRemote();
}

void RemoteConfigGetter::GetVariablesFromRemote() {
    for (size_t i = 0; i < variables.size(); ++i) {
        // An empty entry ends the pass: with entry 2 empty, 0 and 1 are already refreshed and the
        // rest are not.
        if (!variables[i]) throw engine::NullReferenceError(fmt::format("variables[{}] is none", i));
        variables[i]->GetFromRemote();
    }
}

void RemoteConfigGetter::OnLevelLoaded(Vorn::Managers::Events::EventArgs*) { GetVariablesFromRemote(); }
