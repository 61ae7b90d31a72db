#pragma once
// AIMoveController: an opponent's driver. Every physics step it projects the car onto the track spline and
// turns it along the spline; once the race has started it also drives the car forward at its own speed
// and pushes it sideways: a push along its right proportional to the rider tilt, and a pull back toward
// the centre line when it drifts too far.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particle_system.h"
#include "engine/spline/spline_computer.h"
#include "engine/spline/spline_sample.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"
#include "game/race/ai_difficulty_settings.h"

class AIComponentInfo;
class DriverInfo;

class AIMoveController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    ::EnemyStartDatas EnemyStartDatas;
    float AppendMaxSpeed = 0.0f;      // written by the balancing system
    float AppendAcceleration = 0.0f;  // written by the balancing system
    engine::Ref<engine::ParticleSystem> SmokeFx;

    void Initialize() override;
    void LevelStart(EventArgs* args);
    void GameActive() { gameActive = true; }
    void SetAppendMaxSpeedAndAcceleration(float newAppendMaxSpeed, float newAppendAcceleration);

    // One physics step of `stepLength` seconds: the turn toward the spline once initialised, the
    // drive once the race runs. FixedUpdate calls it with the fixed step.
    void Step(float stepLength);

    bool IsInitialized() const { return init; }
    bool IsGameActive() const { return gameActive; }
    float TargetSpeed() const { return targetSpeed; }
    float BlendAnimValue() const { return blendAnimValue; }
    float Angle() const { return angle; }
    const engine::Vec3& Axis() const { return axis; }
    const engine::Vec3& LeftRightFixSpeed() const { return leftRightFixSpeed; }
    const engine::Vec3& BlendLeftRightSpeed() const { return blendLeftRightSpeed; }
    const engine::Vec3& LeftRightLastSpeed() const { return leftRightLastSpeed; }
    float RandomizeBlendSpeedMultiplier() const { return randomizeBlendSpeedMultiplier; }
    float RandomizeLeftRightFixSpeed() const { return randomizeLeftRightFixSpeed; }
    const engine::SplineSample& Result() const { return result; }
    engine::Ref<engine::GameObject> TargetObject() const { return targetObject; }

protected:
    void FixedUpdate() override;

private:
    void CreateTargetObject();
    void TurnTowardSpline(float stepLength);
    void Drive(float stepLength);

    bool gameActive = false;
    engine::Ref<engine::SplineComputer> trackSpline;
    engine::Ref<AIComponentInfo> aIComponentInfo;
    engine::SplineSample result;
    // The track sample nearest at the last step, where the next projection starts looking.
    int splineSample = -1;
    float targetSpeed = 0.0f;
    float lastSpeedMultiplier = 1.0f;
    float blendAnimValue = 0.0f;
    engine::Vec3 blendLeftRightSpeed{0.0f};
    engine::Vec3 leftRightFixSpeed{0.0f};
    engine::Vec3 leftRightLastSpeed{0.0f};
    engine::Vec3 leftRightLastTargetSpeed{0.0f};
    float randomizeBlendSpeedMultiplier = 1.0f;
    float randomizeLeftRightFixSpeed = 1.0f;
    engine::Ref<DriverInfo> driverInfo;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::GameObject> targetObject;
    float angle = 0.0f;
    engine::Vec3 axis{0.0f};
    bool init = false;
};
