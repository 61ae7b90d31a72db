/*
 * Subscribes three empty handlers to the level start, fail and success events of the registry's
 * event manager, behind a flag that turns repeated calls into no-ops.
 */
#include "game/services/sdk_manager.h"

#include "engine/core/errors.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

namespace Vorn::Managers {

using Events::EventManager;

void SDKManager::Initialize() {
    if (isInitialized) return;
    EventManager& events = MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelStart,
                     EventManager::SimpleCallback(this, &SDKManager::LogLevelStartEvent), false);
    events.Register(EventTypes::LevelFail,
                     EventManager::SimpleCallback(this, &SDKManager::LogLevelFailEvent), false);
    events.Register(EventTypes::LevelSuccess,
                     EventManager::SimpleCallback(this, &SDKManager::LogLevelCompleteEvent), false);
    // Set last: if the registry lookup or a registration throws, the flag stays false and the next
    // call runs the registrations again.
    isInitialized = true;
}

void SDKManager::LogLevelStartEvent(Events::EventArgs*) {}

void SDKManager::LogLevelFailEvent(Events::EventArgs*) {}

void SDKManager::LogLevelCompleteEvent(Events::EventArgs*) {}

}  // namespace Vorn::Managers
