#pragma once
// PlayerSpeedController: the forward speed of the player's car and its NOS reserve. Every physics step it
// smooths a target speed from the throttle, road and steering factors and pushes the rigid body toward it
// along the car's heading; a double tap burns the reserve for a higher top speed.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/sched/subscription.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class PlayerData;

class PlayerSpeedController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    using FloatArgs = Vorn::Managers::Events::FloatArgs;
    std::vector<engine::Ref<engine::Transform>> playerWheels;
    engine::Ref<engine::ParticleSystem> smokeFx;
    engine::Ref<engine::ParticleSystem> startSmokeFx;
    float SpeedMultiplier = 0.0f;       // throttle: 1 while the finger is held
    float SpeedMultiplierOther = 1.0f;  // road factor
    float CurrentNos = 0.0f;            // 0..100
    float leftRightBlendSpeedMultiplier = 0.0f;  // steering factor

    void Initialize() override;
    void AddNos(float nosAmount);
    float GetSpeed() const;
    void SetSplineFollowerSpeedMultiplier(float value) { SpeedMultiplier = value; }
    void SetSplineFollowerSpeedMultiplierOther(float value) { SpeedMultiplierOther = value; }
    void SetLeftRightBlendSpeedMultiplier(float blendValue);

    bool usingNosNow() const { return usingNos; }
    float TargetSpeed() const { return targetSpeed; }
    float LastSpeedMultiplier() const { return lastSpeedMultiplier; }

protected:
    void FixedUpdate() override;
    void Update() override;

private:
    void PlayerDoubleTap(EventArgs* args);
    void UseNos();
    void StopUsingNos();
    void BurnNos();
    void StartSmokeFx();
    void ApplySpeed();

    PlayerData* playerData = nullptr;
    float targetSpeed = 0.0f;
    float lastSpeedMultiplier = 0.0f;
    bool gameActive = false;
    engine::Ref<engine::Rigidbody> playerRigidbody;
    bool usingNos = false;
    float appendMaxSpeed = 0.0f;
    float appendAcceleration = 0.0f;
    engine::Subscription _useNosDisposable;
    engine::Subscription skidDisposable;
    engine::Subscription startSmokeDisposable;
    FloatArgs nosArgs{0.0f};  // reused so that the per-frame events allocate nothing
    FloatArgs speedArgs{0.0f};
};
