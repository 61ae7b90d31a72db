#include "game/race/player_move_controller.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math/vector.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/character_animators_controller.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"
#include "game/race/player_speed_controller.h"
#include "game/services/haptic_controller.h"
#include "game/ui/menu_manager.h"
#include "game/utility/time_manager.h"

namespace {

// The sideways push reaches full strength at this speed and fades linearly to nothing at standstill.
constexpr float kFullPushSpeed = 50.0f;
// Sideways acceleration per unit of LeftRightMoveSpeed at full tilt and full speed. The strength was
// tuned as a push per physics step at the game's own step; written per second of game time, the car
// slides the same way at any step length and through every time-scale change.
constexpr float kPushPerStrength = 1000.0f * TimeManager::fixedDeltaTime;
// How far the collider's centre leans sideways with a full tilt, in the car's local units.
constexpr float kColliderLean = 0.65f;

void FingerHaptic() {
    if (auto* haptics = Vorn::Utility::HapticController::Instance()) haptics->Vibrate(engine::HapticPreset::Failure);
}

}  // namespace

void PlayerMoveController::Initialize() {
    using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
    auto& main = *Vorn::Managers::MainManager::Instance();
    auto& bus = main.EventManager();
    bus.Register(EventTypes::LevelStart, Callback(this, &PlayerMoveController::LevelStart), false);
    bus.Register(EventTypes::LevelSuccess, Callback(this, &PlayerMoveController::LevelEnded), false);
    bus.Register(EventTypes::LevelFail, Callback(this, &PlayerMoveController::LevelEnded), false);

    if (Vorn::Managers::MenuManager* menu = main.MenuManager()) steeringJoystick = menu->SteeringJoystick;
    PlayerComponentInfos& infos = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked();
    characterAnimatorsController = infos.CharacterAnimatorsController;
    playerSpeedController = infos.PlayerSpeedController;
    playerData = infos.PlayerData;
    playerRigidbody = infos.PlayerRigidbody;
    capsuleCollider = playerRigidbody.Checked().gameObject().GetComponent<engine::CapsuleCollider>();
    gameActive = true;
}

void PlayerMoveController::FixedUpdate() {
    if (!gameActive) return;
    ListenFinger();
    ApplySteering();
}

void PlayerMoveController::ListenFinger() {
    if (engine::Input::GetHoldDown()) FingerHaptic();
    const float throttle = engine::Input::GetHold() ? 1.0f : 0.0f;
    playerSpeedController.Checked().SpeedMultiplier = throttle;
    AccelerationInput = throttle;
    if (engine::Input::GetHoldUp()) FingerHaptic();

    const float t = std::clamp(engine::Time::fixedDeltaTime() * playerData->JoystickValueLerpSpeed, 0.0f, 1.0f);
    const engine::FloatingJoystick* joystick = steeringJoystick.Get();
    const float horizontal = joystick ? joystick->Horizontal() : 0.0f;
    joystickHorizontalValue += (horizontal - joystickHorizontalValue) * t;
    blendAnimValue += (joystickHorizontalValue - blendAnimValue) * t;
}

void PlayerMoveController::ApplySteering() {
    if (CharacterAnimatorsController* animators = characterAnimatorsController.Get()) {
        animators->SetBlendValue(blendAnimValue);
    }
    engine::Rigidbody& body = playerRigidbody.Checked();
    speedLeftRightMultiplier = std::min(glm::length(body.velocity()) / kFullPushSpeed, 1.0f);

    const engine::Vec3 right = engine::Vector3::Normalize(body.rotation() * engine::Vec3(1.0f, 0.0f, 0.0f));
    const float strength =
        blendAnimValue * speedLeftRightMultiplier * kPushPerStrength * playerData->LeftRightMoveSpeed;
    body.AddForce(right * strength, engine::ForceMode::Acceleration);

    playerSpeedController.Checked().SetLeftRightBlendSpeedMultiplier(blendAnimValue);
    if (engine::CapsuleCollider* capsule = capsuleCollider.Get()) {
        engine::Vec3 center = capsule->center();
        center.x = blendAnimValue * kColliderLean;
        capsule->SetCenter(center);
    }
}
