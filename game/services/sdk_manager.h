#pragma once
// SDKManager: where an analytics service would hear of level starts, fails and completions. None is
// connected: the handlers receive the events and report nothing anywhere.
#include "game/core/mono_singleton.h"

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers {

class SDKManager : public Vorn::Utility::MonoSingleton<SDKManager> {
public:
    static constexpr const char* FullTypeName = "Vorn.Managers.SDKManager";

    bool isInitialized = false;

    // Registers the three handlers once for the whole run: a later call, also after a new event
    // manager has been made, registers nothing.
    void Initialize();

    // LevelStart carries an IntArgs with the saved level counter; the other two carry no record.
    void LogLevelStartEvent(Events::EventArgs* levelNumber);
    void LogLevelFailEvent(Events::EventArgs* levelNumber);
    void LogLevelCompleteEvent(Events::EventArgs* log);
};

}  // namespace Vorn::Managers
