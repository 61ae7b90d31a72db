/*
 * Passes each enable on to the shared haptic controller as one request.
 */
#include "game/services/vibrate_on_enable.h"

#include "game/services/haptic_controller.h"

void VibrateOnEnable::OnEnable() {
    Vorn::Utility::HapticController::Instance()->Vibrate(engine::HapticPreset::MediumImpact);
}
