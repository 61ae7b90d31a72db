/*
 * Passes a haptic request to the engine while the settings manager's vibOn is set, drops it
 * silently otherwise, and throws without a settings manager.
 */
#include "game/services/haptic_controller.h"

#include "engine/core/errors.h"
#include "game/core/main_manager.h"
#include "game/services/settings_manager.h"

namespace Vorn::Utility {

void HapticController::Vibrate(engine::HapticPreset hapticType) {
    Managers::SettingsManager* settings = Managers::MainManager::Instance()->SettingsManager();
    if (!settings) throw engine::NullReferenceError("the registry has no settings manager");
    if (settings->vibOn) engine::Haptics::Play(hapticType);
}

}  // namespace Vorn::Utility
