/*
 * Drives the car's forward speed and its NOS reserve. Each physics step, ApplySpeed turns the
 * throttle, road and steering factors into a goal, moves targetSpeed towards it, and from that
 * spins the wheels, steers the body's velocity and reports the speed to the event bus and camera.
 * A double tap starts a burn, which drains the reserve on frame updates and acts on the physics
 * step through usingNos, appendMaxSpeed and appendAcceleration. Initialize must come first, since
 * both paths read playerData untested.
 */
#include "game/race/player_speed_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/sched/observable.h"
#include "game/camera/camera_master.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/race/character_animators_controller.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"
#include "game/race/road_checker.h"
#include "game/services/haptic_controller.h"

namespace {

Vorn::Managers::Events::EventManager& Bus() { return Vorn::Managers::MainManager::Instance()->EventManager(); }

constexpr float kSmokeSeconds = 2.0f;
constexpr float kStartSmokeTopSpeed = 20.0f;
// The NOS reserve holds this many units; the display reads it as a fraction of the full reserve.
constexpr float kNosCapacity = 100.0f;
// The smoothing rates of PlayerData are percent per second.
constexpr float kRatePercent = 100.0f;
// A full steering tilt costs 1 / 7.5 of the speed: sliding across the road is never free.
constexpr float kSteeringSpeedCost = 7.5f;
// The car is held onto the road by a steady downward goal speed, and its velocity closes on the goal at
// this rate per second.
constexpr float kDownwardSpeed = -2.0f;
constexpr float kVelocityRate = 5.0f;
// The product of the throttle, road and steering factors never asks for more than twice the top speed.
constexpr float kMaxSpeedFactor = 2.0f;

}  // namespace

void PlayerSpeedController::Initialize() {
    Bus().Register(EventTypes::PlayerDoubleTap,
                   Vorn::Managers::Events::EventManager::SimpleCallback(this, &PlayerSpeedController::PlayerDoubleTap),
                   true);
    PlayerComponentInfos& infos = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked();
    playerData = infos.PlayerData;
    playerRigidbody = infos.PlayerRigidbody;
    // Thrown before gameActive is set, so FixedUpdate keeps skipping ApplySpeed, which would
    // dereference the null pointer.
    if (!playerData) throw engine::NullReferenceError("the player's PlayerComponentInfos has no PlayerData");
    SpeedMultiplier = 0.0f;
    gameActive = true;
}

void PlayerSpeedController::AddNos(float nosAmount) {
    // Anything above a full reserve is lost: 90 plus 25 gives 100, and the event below carries
    // 1.0.
    CurrentNos = std::clamp(CurrentNos + nosAmount, 0.0f, kNosCapacity);
    if (auto* haptics = Vorn::Utility::HapticController::Instance()) haptics->Vibrate(engine::HapticPreset::MediumImpact);
    // One member serves all the NOS value events, so a handler that kept the pointer would see
    // later values.
    nosArgs.value = CurrentNos / kNosCapacity;
    Bus().InvokeEvent(EventTypes::PlayerNosValue, &nosArgs);
}

float PlayerSpeedController::GetSpeed() const { return glm::length(playerRigidbody.Checked().velocity()); }

void PlayerSpeedController::SetLeftRightBlendSpeedMultiplier(float blendValue) {
    // The sign of the tilt does not matter: full tilt either way leaves about 0.87 of the speed,
    // half tilt about 0.93.
    leftRightBlendSpeedMultiplier = 1.0f - std::abs(blendValue) / kSteeringSpeedCost;
}

void PlayerSpeedController::PlayerDoubleTap(EventArgs*) { UseNos(); }

void PlayerSpeedController::UseNos() {
    // A double tap during a burn changes nothing. The exact comparison with zero works because
    // AddNos clamps to 0 and StopUsingNos writes 0 itself.
    if (usingNos || CurrentNos == 0.0f) return;
    usingNos = true;
    PlayerComponentInfos& infos = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked();
    if (CharacterAnimatorsController* animators = infos.CharacterAnimatorsController.Get()) {
        animators->ParentAnimatorSettrigger("NosBlend");
    }
    Bus().InvokeEvent(EventTypes::PlayerUsingNos, nullptr);
    // With PlayerData's defaults the top speed goes from 10 to 30 for the length of the burn.
    appendMaxSpeed = playerData->NossAppendSpeed;
    appendAcceleration = playerData->NossAppendAcceleration;

    _useNosDisposable.Dispose();
    _useNosDisposable = engine::Observable::EveryUpdate([this] { BurnNos(); }).AddTo(*this);

    RoadChecker* road = infos.PlayerRoadChecker.Get();
    // The road is checked only at the tap; leaving it afterwards does not cut the smoke short.
    if (road && road->IsRoad) {
        // A stop timer left from an earlier burn would otherwise end the new smoke too soon.
        skidDisposable.Dispose();
        if (engine::ParticleSystem* smoke = smokeFx.Get()) smoke->Play();
        skidDisposable = engine::Observable::Timer(kSmokeSeconds, [this] {
                             if (engine::ParticleSystem* smoke = smokeFx.Get()) smoke->Stop();
                         }).AddTo(*this);
    }
}

void PlayerSpeedController::BurnNos() {
    // At the default 3 units per second, a full reserve lasts about 33 s and a 25-unit canister a
    // little over 8 s. AddNos during a burn prolongs it.
    CurrentNos -= playerData->UsedNosPerSec * engine::Time::deltaTime();
    if (CurrentNos <= 0.0f) {
        // The last frame can take the reserve below zero, so an exact 0 is reported rather than a
        // negative fraction.
        nosArgs.value = 0.0f;
        Bus().InvokeEvent(EventTypes::PlayerNosValue, &nosArgs);
        StopUsingNos();
        return;
    }
    nosArgs.value = CurrentNos / kNosCapacity;
    Bus().InvokeEvent(EventTypes::PlayerNosValue, &nosArgs);
}

void PlayerSpeedController::StopUsingNos() {
    // Keeps the stop event to one per burn, however often this is called.
    if (!usingNos) return;
    usingNos = false;
    PlayerComponentInfos& infos = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked();
    if (CharacterAnimatorsController* animators = infos.CharacterAnimatorsController.Get()) {
        animators->ParentAnimatorSettrigger("RideBlend");
    }
    _useNosDisposable.Dispose();
    // Stopping empties the reserve, so ending a burn early would give up whatever was left.
    CurrentNos = 0.0f;
    appendMaxSpeed = 0.0f;
    appendAcceleration = 0.0f;
    Bus().InvokeEvent(EventTypes::PlayerStopUsingNos, nullptr);
}

void PlayerSpeedController::Update() {
    if (engine::Input::GetHoldDown()) StartSmokeFx();
}

void PlayerSpeedController::StartSmokeFx() {
    engine::ParticleSystem* smoke = startSmokeFx.Get();
    // Update is not gated by gameActive, so a press can arrive before Initialize has set the
    // rigidbody that GetSpeed requires.
    if (!smoke || smoke->isPlaying() || !playerRigidbody) return;
    if (GetSpeed() > kStartSmokeTopSpeed) return;
    startSmokeDisposable.Dispose();
    smoke->Play();
    startSmokeDisposable = engine::Observable::Timer(kSmokeSeconds, [this] {
                               if (engine::ParticleSystem* started = startSmokeFx.Get()) started->Stop();
                           }).AddTo(*this);
}

void PlayerSpeedController::FixedUpdate() {
    if (gameActive) ApplySpeed();
}

void PlayerSpeedController::ApplySpeed() {
    const float step = engine::Time::fixedDeltaTime();
    // Lifting the finger makes SpeedMultiplier 0 and with it the whole product, so outside a burn
    // the goal is zero.
    lastSpeedMultiplier = std::clamp(SpeedMultiplier * SpeedMultiplierOther * leftRightBlendSpeedMultiplier,
                                     0.0f, kMaxSpeedFactor);

    const float top = playerData->MaxSpeed + appendMaxSpeed;
    float goal;
    float rate;
    if (targetSpeed > 0.0f) {
        // A burn holds the boosted top speed whether or not the finger is down.
        goal = usingNos ? top : top * lastSpeedMultiplier;
        rate = playerData->Acceleration + appendAcceleration;
    } else {
        goal = top * lastSpeedMultiplier;
        rate = playerData->BreakAcceleration;
    }
    // Closes a share of the gap, so the approach slows as it nears the goal, and the clamp keeps a
    // long step from passing it. With a rate of 2 and a 0.02 s step the share is 0.0004: from 5
    // towards 10, the first step adds 0.002.
    targetSpeed += (goal - targetSpeed) * std::clamp(step * rate / kRatePercent, 0.0f, 1.0f);

    // Follows targetSpeed rather than the body's real speed, so a collision does not change the
    // spin directly.
    const float spin = playerData->WheelRotateSpeed * step * targetSpeed;
    for (const engine::Ref<engine::Transform>& wheel : playerWheels) {
        if (engine::Transform* t = wheel.Get()) t->Rotate(engine::Vec3(1.0f, 0.0f, 0.0f), spin, engine::Space::Self);
    }

    engine::Rigidbody& body = playerRigidbody.Checked();
    const engine::Vec3 heading = engine::Vector3::Normalize(body.rotation() * engine::Vec3(0.0f, 0.0f, 1.0f));
    // The heading's x and z are not normalised again, so a pitched car gets less: heading (0, 0.6,
    // 0.8) at a target of 10 asks for 8 along z.
    const engine::Vec3 goalVelocity(heading.x * targetSpeed, kDownwardSpeed, heading.z * targetSpeed);
    engine::Vec3 velocity = body.velocity();
    // A 0.02 s step closes a tenth of the difference. The goal has no sideways part, so the slide
    // that PlayerMoveController's push builds up fades at this same rate.
    velocity += (goalVelocity - velocity) * std::clamp(step * kVelocityRate, 0.0f, 1.0f);
    body.SetVelocity(velocity);

    // Includes the downward part: 10 forward and 2 down are reported as about 10.2.
    const float speed = glm::length(velocity);
    speedArgs.value = speed;
    Bus().InvokeEvent(EventTypes::PlayerSpeed, &speedArgs);

    if (CameraMaster* camera = GameClassesReferences::Instance.Checked().CameraMaster.Get()) {
        // Measured against the unboosted MaxSpeed, so the weight stays at 1 for any speed above
        // it, as in a burn. The zero test avoids a division by zero.
        const float weight = playerData->MaxSpeed == 0.0f ? 0.0f : std::clamp(speed / playerData->MaxSpeed, 0.0f, 1.0f);
        camera->SetFov(Game::CameraFovs::SpeedFov, weight);
    }
}
