#pragma once
// RoadChecker: measures a car's distance from the track's centre line; off the road the grass sprays and
// the player's car slows.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/core/initializable.h"

class DriverInfo;
class SkidmarkController;
class PlayerSpeedController;

class RoadChecker : public engine::Behaviour, public IInitializable {
public:
    bool IsRoad = true;
    engine::Ref<engine::ParticleSystem> grassParticle;

    void Initialize() override;
    void SetSpeedMultiplier(float targetMultiplier);
    float Distance() const { return distance; }

protected:
    void Update() override;

private:
    engine::Ref<DriverInfo> driverInfo;
    float distance = 0.0f;
    float roadWidth = 0.0f;
    bool openGrassParticle = false;
    bool init = false;
    engine::Ref<SkidmarkController> skidmarkController;
    engine::Ref<PlayerSpeedController> playerSpeedController;
};
