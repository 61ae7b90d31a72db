/*
 * Holds references and has no logic of its own; the race components copy what they need from it in
 * their Initialize, so the links must be filled before that.
 */
#pragma once
// PlayerComponentInfos: the player car's components, through which every race part reaches the player.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class PlayerData;
class PlayerSpeedController;
class PlayerMoveController;
class CharacterAnimatorsController;
class DriverInfo;
class SkidmarkController;
class RoadChecker;
namespace Torvik {
class GearSystem;
}

class PlayerComponentInfos : public engine::Behaviour {
public:
    ::PlayerData* PlayerData = nullptr;  // owned by the asset database
    engine::Ref<engine::Rigidbody> PlayerRigidbody;
    // The leading :: is needed because the member has the same name as its class and hides it in
    // this scope.
    engine::Ref<::PlayerSpeedController> PlayerSpeedController;
    engine::Ref<::PlayerMoveController> PlayerMoveController;
    engine::Ref<::CharacterAnimatorsController> CharacterAnimatorsController;
    engine::Ref<DriverInfo> PlayerDriverInfo;
    engine::Ref<Torvik::GearSystem> GearSystem;
    engine::Ref<SkidmarkController> PlayerSkidMarkController;
    // UseNos accepts an empty reference here and then plays no smoke.
    engine::Ref<RoadChecker> PlayerRoadChecker;
};
