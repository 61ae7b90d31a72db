/*
 * Once per physics step, ListenFinger reads the input and smooths it, then ApplySteering uses the
 * fresh values for the push, the animation, the collider's lean and the speed lost to steering.
 * Initialize fetches the references and opens the gameActive gate; a win or a fail closes it.
 */
#pragma once
// PlayerMoveController: the throttle and the sideways steering of the player's car. The heading follows
// the track; the joystick only pushes the car across the road.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/floating_joystick.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class CharacterAnimatorsController;
class PlayerSpeedController;
class PlayerData;

class PlayerMoveController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    float AccelerationInput = 0.0f;

    void Initialize() override;
    bool GameActive() const { return gameActive; }
    float BlendAnimValue() const { return blendAnimValue; }
    float JoystickHorizontalValue() const { return joystickHorizontalValue; }

protected:
    void FixedUpdate() override;

private:
    void LevelStart(EventArgs*) {}
    void LevelEnded(EventArgs*) { gameActive = false; }
    void ListenFinger();
    void ApplySteering();

    engine::Ref<engine::FloatingJoystick> steeringJoystick;
    engine::Ref<CharacterAnimatorsController> characterAnimatorsController;
    engine::Ref<PlayerSpeedController> playerSpeedController;
    bool gameActive = false;
    // Smoothed twice, as it follows joystickHorizontalValue, which itself follows the stick. With
    // a 0.02 s step and a lerp speed of 3, full tilt from rest gives 0.06 there and 0.0036 here
    // after one step.
    float blendAnimValue = 0.0f;
    float joystickHorizontalValue = 0.0f;
    PlayerData* playerData = nullptr;
    engine::Ref<engine::Rigidbody> playerRigidbody;
    // Looked up on the rigidbody's object; if there is none, the lean is skipped.
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    float speedLeftRightMultiplier = 0.0f;
};
