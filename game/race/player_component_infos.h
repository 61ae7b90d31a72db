#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/race/driver_info.h"

// The player car's components, through which the race reaches the player.
class PlayerComponentInfos : public engine::Behaviour {
public:
    engine::Ref<DriverInfo> PlayerDriverInfo;
};
