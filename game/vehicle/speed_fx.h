#pragma once
// SpeedFx: the speed lines around the player's car. They run once the car is fast enough, and the faster
// it goes the faster they are simulated; below the threshold they stop emitting and the lines already
// out hurry away.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class PlayerData;

class SpeedFx : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    // Designer-set.
    engine::Ref<engine::ParticleSystem> fx;

    // Listens to the player's speed; NullReferenceError when there is no effect.
    void Initialize() override;
    // The PlayerSpeed listener: NullReferenceError without a FloatArgs.
    void SetSpeedFx(EventArgs* args);

    float SimTime() const { return simTime; }
    bool Playing() const { return play; }

private:
    PlayerData* playerData = nullptr;
    float simTime = 0.0f;
    // Starts set, so that the first slow step stops an effect that plays when the level starts.
    bool play = true;
};
