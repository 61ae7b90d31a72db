#pragma once
// PostProcessingController: blends the speed look in with the player car's speed, fully at its top
// speed with NOS.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/post_process_volume.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class PlayerData;

class PostProcessingController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    // Designer-set; only its weight is driven.
    engine::Ref<engine::PostProcessVolume> SpeedVolume;

    void Initialize() override;
    // The PlayerSpeed listener: NullReferenceError without a FloatArgs.
    void PlayerSpeedChange(EventArgs* args);

private:
    PlayerData* playerData = nullptr;
};
