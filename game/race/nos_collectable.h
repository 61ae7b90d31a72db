#pragma once
// NosCollectable: the NOS canister on the road. The player's car driving through it refills the reserve;
// the canister then shows its ghost until it recharges.
#include "engine/audio/audio_source.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/sched/subscription.h"
#include "game/pooling/pool_ids.h"
#include "game/race/interactive_trigger.h"

namespace Vellox {

class NosCollectable : public Game::Interactive::InteractiveTrigger {
public:
    float nosAmount = 25.0f;
    engine::LayerMask layers;
    engine::Ref<engine::GameObject> original;
    engine::Ref<engine::GameObject> ghost;
    float refreshTime = 6.0f;
    engine::Ref<engine::AudioSource> sound;
    bool haveVfx = false;
    PoolID vfxId = PoolID::NitroCollectBlue;
    float offset = 1.0f;
    bool canCollect = true;

    void Interact(engine::Collider& other) override;
    void Collected();
    void Refresh();

protected:
    void Start() override;

private:
    engine::Subscription refreshTimer;
};

}  // namespace Vellox
