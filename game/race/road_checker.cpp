/*
 * Turns a car's distance from its spline position into on-road and off-road switches. Initialize
 * finds the driver, the road width and, for the player only, the speed controller; Update does
 * nothing before that or while the driver has no spline infos. openGrassParticle remembers the
 * side last acted on, so grass and speed factor change only at a crossing.
 */
#include "game/race/road_checker.h"

#include <glm/geometric.hpp>

#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_speed_controller.h"
#include "game/vehicle/skidmark_controller.h"

void RoadChecker::Initialize() {
    driverInfo = GetComponentInParent<DriverInfo>();
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    roadWidth = level.LevelInfo.Checked().RoadWidths;
    skidmarkController = GetComponentInParent<SkidmarkController>();
    if (driverInfo && driverInfo->Character == Characters::Player) {
        playerSpeedController = level.PlayerComponentInfos.Checked().PlayerSpeedController;
    }
    init = true;
}

void RoadChecker::SetSpeedMultiplier(float targetMultiplier) {
    // Empty for cars other than the player's, whose crossings change the grass but no speed.
    if (PlayerSpeedController* speed = playerSpeedController.Get()) speed->SpeedMultiplierOther = targetMultiplier;
}

void RoadChecker::Update() {
    if (!init) return;
    DriverInfo* driver = driverInfo.Get();
    if (!driver || !driver->SplineInfos) return;
    distance = glm::distance(transform().position(), driver->SplineInfos->position);
    // A distance equal to the width is already off the road: with a width of 5, 5.0 is off and 4.9
    // is on.
    if (distance >= roadWidth && !openGrassParticle) {
        IsRoad = false;
        openGrassParticle = true;
        if (engine::ParticleSystem* grass = grassParticle.Get()) grass->Play();
        SetSpeedMultiplier(0.95f);
    } else if (distance < roadWidth && openGrassParticle) {
        IsRoad = true;
        openGrassParticle = false;
        if (engine::ParticleSystem* grass = grassParticle.Get()) grass->Stop();
        SetSpeedMultiplier(1.0f);
    }
}
