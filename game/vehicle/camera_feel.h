#pragma once
// CameraFeel: what the player's car makes the race camera feel. Its shake hums faintly with the car's
// speed over the road (the director's speed shake: none while the car stands, its cap from the
// director's top speed on) and jolts on a hit:
// a contact of the car with another car or a barrier, met side-on (the ground and the road, met from
// above, are no hits), harder the faster the two closed on each other; a jolt settles within the
// director's kick time. A NOS canister picked up (the NOS fill rising) widens the view for a moment
// through the director's boost layer.
//
// Everything is driven by the physics steps and the game clock, with no random draws, so a race
// replayed from the same seed gives the same camera path.
#include "engine/core/behaviour.h"
#include "engine/physics/collision.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class CameraFeel : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    // A contact whose normal leans further than this from the horizontal (its up part, 0..1) is the car
    // resting on something, not a hit.
    static constexpr float kMaxHitNormalUp = 0.5f;
    // Below this speed over the road (metres per second) the car stands: the settling of a resting
    // car on its springs is no reason to shake.
    static constexpr float kStandingSpeed = 0.5f;

    // Designer-set.
    // Closing speeds (metres per second along the contact normal) below this only brush.
    float minHitSpeed = 1.5f;
    // The closing speed of the hardest jolt.
    float fullHitSpeed = 14.0f;
    // The boost layer's rise and fall around a pickup, in seconds.
    float boostInSeconds = 0.15f;
    float boostOutSeconds = 0.6f;

    // Listens to the player's speed and NOS fill.
    void Initialize() override;
    // The PlayerSpeed listener, raised every physics step once the car's velocity is set: the shake
    // follows the speed over the road (the event's speed also counts the push that keeps the car on
    // it). NullReferenceError without a FloatArgs.
    void OnPlayerSpeed(EventArgs* args);
    // The PlayerNosValue listener: NullReferenceError without a FloatArgs.
    void OnNosValue(EventArgs* args);
    // The strength 0..1 of the jolt this contact gives; 0 for no hit.
    float HitStrength(const engine::Collision& collision) const;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    float lastNos_ = 0.0f;
};
