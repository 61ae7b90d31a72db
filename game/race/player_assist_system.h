#pragma once
// PlayerAssistSystem: keeps the player's car on the track: projects it onto the spline every physics
// step (from the sample of the step before), records its progress and race time, and turns it along the spline.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/spline/spline_computer.h"
#include "game/core/initializable.h"

class DriverInfo;
class PlayerData;
class PlayerMoveController;

class PlayerAssistSystem : public engine::Behaviour, public IInitializable {
public:
    engine::Ref<engine::SplineComputer> TrackSpline;
    engine::Ref<engine::Transform> PlayerTransform;
    engine::Ref<engine::Rigidbody> PlayerRigidbody;
    engine::Ref<engine::Transform> TargetObject;

    void Initialize() override;
    float RaceTime() const { return time; }

protected:
    void FixedUpdate() override;

private:
    engine::SplineSample result;
    // The sample the last projection found: the car moves a little each step, so the next one starts there.
    int splineSample = -1;
    bool gameActive = false;
    engine::Ref<DriverInfo> driverInfo;
    PlayerData* playerData = nullptr;
    engine::Ref<PlayerMoveController> playerMoveController;
    float time = 0.0f;
};
