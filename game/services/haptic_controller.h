#pragma once
// HapticController: the game's one way to haptic feedback. A request plays only while the player's
// vibration switch is on; it is read on every request, so a flip of the switch counts at once.
#include "engine/platform/haptics.h"
#include "game/core/mono_singleton.h"

namespace Vorn::Utility {

class HapticController : public MonoSingleton<HapticController> {
public:
    static constexpr const char* FullTypeName = "Vorn.Utility.HapticController";

    bool vibrate = true;

    // Not queued or rate-limited: every request while vibration is on plays.
    void Vibrate(engine::HapticPreset hapticType);
};

}  // namespace Vorn::Utility
