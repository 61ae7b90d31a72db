#include "game/race/ai_move_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/sched/observable.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/ai_component_info.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/ai_drive_data.h"
#include "game/race/character_animators_controller.h"
#include "game/race/driver_info.h"
#include "game/utility/time_manager.h"

namespace {

using engine::Vec3;
using engine::Mathf::Clamp01;

// The speed records' accelerations are percent per second.
constexpr float kRatePercent = 100.0f;
// Opponents are held onto the road by a steady downward goal speed, a little firmer than the player's,
// and their velocity closes on the goal at this rate per second.
constexpr float kDownwardSpeed = -3.0f;
constexpr float kVelocityRate = 5.0f;
// Degrees of remaining turn per unit of rider tilt.
constexpr float kTurnDegreesPerTilt = 5.0f;
// Sideways acceleration per unit of push strength (curve push and centre pull). The strengths were tuned
// as a push per physics step at the game's own step; written per second of game time, opponents slide
// the same way at any step length and through every time-scale change.
constexpr float kPushPerStrength = 1000.0f * TimeManager::fixedDeltaTime;
// The applied sideways push follows the two pushes' sum at this rate per second.
constexpr float kPushFollowRate = 2.0f;
// How far the collider's centre leans sideways with a full tilt, in the car's local units.
constexpr float kColliderLean = 0.6f;
// Each opponent's own share of the pushes, drawn once, so that the field never moves in lockstep.
constexpr float kBlendSpreadLow = 0.75f;
constexpr float kBlendSpreadHigh = 1.25f;
constexpr float kFixSpreadLow = 0.85f;
constexpr float kFixSpreadHigh = 1.15f;
constexpr float kStartSmokeSeconds = 2.0f;

const AIDriveData& DriveData(const AIComponentInfo& parts) {
    if (!parts.AIDriveData)
        throw engine::NullReferenceError("the opponent's AIComponentInfo has no AIDriveData");
    return *parts.AIDriveData;
}

}  // namespace

void AIMoveController::Initialize() {
    CreateTargetObject();
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    ::AIDifficultySettings* difficulty = level.LevelInfo.Checked().AIDifficultySettings;
    if (!difficulty) throw engine::NullReferenceError("the level's LevelInfo has no difficulty settings");
    EnemyStartDatas = difficulty->GetEnemyStartDatas();
    result = engine::SplineSample{};
    splineSample = -1;
    using Vorn::Managers::Events::EventManager;
    Vorn::Managers::MainManager::Instance()->EventManager().Register(
        EventTypes::LevelStart, EventManager::SimpleCallback(this, &AIMoveController::LevelStart), true);
    trackSpline = level.TrackSpline;
    aIComponentInfo = GetComponent<AIComponentInfo>();
    driverInfo = GetComponent<DriverInfo>();
    randomizeBlendSpeedMultiplier = engine::Random::Range(kBlendSpreadLow, kBlendSpreadHigh);
    randomizeLeftRightFixSpeed = engine::Random::Range(kFixSpreadLow, kFixSpreadHigh);
    capsuleCollider =
        aIComponentInfo.Checked().CharacterRigidbody.Checked().GetComponent<engine::CapsuleCollider>();
    init = true;
}

void AIMoveController::CreateTargetObject() {
    // The helper lives and dies with the opponent's level: beside the opponents under their system, or
    // at the root of the opponent's own scene, never in whichever scene happens to be active.
    engine::GameObject* parent = gameObject().parent();
    engine::Scene* scene = gameObject().scene();
    engine::GameObject& made = parent  ? parent->CreateChild("EnemyFollowObject")
                               : scene ? scene->CreateGameObject("EnemyFollowObject")
                                       : engine::GameObject::Create("EnemyFollowObject");
    targetObject = &made;
}

void AIMoveController::LevelStart(EventArgs*) {
    gameActive = true;
    if (engine::ParticleSystem* smoke = SmokeFx.Get()) {
        smoke->Play();
        engine::Observable::Timer(kStartSmokeSeconds, [fx = SmokeFx] {
            if (engine::ParticleSystem* s = fx.Get()) s->Stop();
        }).AddTo(*this);
    }
}

void AIMoveController::SetAppendMaxSpeedAndAcceleration(float newAppendMaxSpeed,
                                                        float newAppendAcceleration) {
    AppendMaxSpeed = newAppendMaxSpeed;
    AppendAcceleration = newAppendAcceleration;
}

void AIMoveController::FixedUpdate() { Step(engine::Time::fixedDeltaTime()); }

void AIMoveController::Step(float stepLength) {
    if (!init) return;
    TurnTowardSpline(stepLength);
    if (gameActive) Drive(stepLength);
}

void AIMoveController::TurnTowardSpline(float stepLength) {
    AIComponentInfo& parts = aIComponentInfo.Checked();
    trackSpline.Checked().ProjectNear(parts.AITransform.Checked().position(), splineSample, result);
    if (DriverInfo* driver = driverInfo.Get()) driver->SplineInfos = result;

    const engine::Quat goal = engine::Quaternion::LookRotation(result.forward, engine::Vector3::up());
    targetObject.Checked().transform().SetRotation(goal);
    engine::Rigidbody& body = parts.CharacterRigidbody.Checked();
    const engine::Quat turned = engine::Quaternion::Lerp(
        body.rotation(), goal, Clamp01(stepLength * DriveData(parts).AngularVelocityLerpSpeed));
    body.SetRotation(turned);

    const engine::Quat sampleOrientation =
        engine::Quaternion::LookRotation(result.forward, glm::cross(result.forward, result.right));
    // A quaternion and its negation are the same orientation; the remaining turn is read the short way
    // round, so that a heading just off the spline always tilts the rider a little, never by a full turn.
    engine::Quaternion::ToAngleAxis(sampleOrientation * engine::Quaternion::Inverse(turned), angle, axis);
}

void AIMoveController::Drive(float stepLength) {
    AIComponentInfo& parts = aIComponentInfo.Checked();
    const AIDriveData& data = DriveData(parts);
    engine::Rigidbody& body = parts.CharacterRigidbody.Checked();

    const float topSpeed = (EnemyStartDatas.MaxSpeed + AppendMaxSpeed) * lastSpeedMultiplier;
    const float acceleration = EnemyStartDatas.Acceleration + AppendAcceleration;
    targetSpeed += (topSpeed - targetSpeed) * Clamp01(stepLength * acceleration / kRatePercent);

    const engine::Quat rotation = body.rotation();
    const Vec3 heading = engine::Vector3::Normalize(rotation * engine::Vector3::forward());
    const Vec3 goal(heading.x * targetSpeed, kDownwardSpeed, heading.z * targetSpeed);
    Vec3 velocity = body.velocity();
    velocity += (goal - velocity) * Clamp01(stepLength * kVelocityRate);
    body.SetVelocity(velocity);

    const float axisY = engine::Vector3::Normalize(axis).y;
    const float tilt = angle / kTurnDegreesPerTilt * axisY * data.AnimBlendValueMultiplier;
    blendAnimValue += (tilt - blendAnimValue) * Clamp01(stepLength * data.AnimBlendLerpSpeed);
    if (CharacterAnimatorsController* rider = parts.CharacterAnimatorsController.Get()) {
        rider->SetBlendValue(blendAnimValue);
    }

    const Vec3 position = body.position();
    const Vec3 toCentre = result.position - position;
    if (glm::length(toCentre) > data.LeftRightFixDistance) {
        leftRightFixSpeed = engine::Vector3::Normalize(toCentre) * data.LeftRightFixMoveSpeed *
                            randomizeLeftRightFixSpeed * kPushPerStrength;
    } else {
        leftRightFixSpeed = Vec3(0.0f);
    }
    blendLeftRightSpeed = engine::Vector3::Normalize(rotation * engine::Vector3::right()) * blendAnimValue *
                          kPushPerStrength * data.LeftRightBlendMoveSpeed * randomizeBlendSpeedMultiplier;

    leftRightLastTargetSpeed = blendLeftRightSpeed + leftRightFixSpeed;
    leftRightLastSpeed +=
        (leftRightLastTargetSpeed - leftRightLastSpeed) * Clamp01(kPushFollowRate * stepLength);
    body.AddForce(leftRightLastSpeed, engine::ForceMode::Acceleration);

    if (engine::CapsuleCollider* capsule = capsuleCollider.Get()) {
        Vec3 centre = capsule->center();
        centre.x = blendAnimValue * kColliderLean;
        capsule->SetCenter(centre);
    }
}
