/*
 * Each physics step finds the car's place on the spline, writes it to DriverInfo, where the
 * placement ranking waits for it, and turns the body part of the way towards the spline's
 * direction. Initialize has to run first, as it fetches the references and opens the gameActive
 * gate.
 */
#include "engine/core/game_object.h"
#include "game/race/player_assist_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"

void PlayerAssistSystem::Initialize() {
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    PlayerComponentInfos& infos = level.PlayerComponentInfos.Checked();
    playerData = infos.PlayerData;
    playerMoveController = infos.PlayerMoveController;
    driverInfo = GetComponent<DriverInfo>();
    TrackSpline = level.TrackSpline;
    gameActive = true;
    result = engine::SplineSample{};
    // -1 stands for no earlier sample, so the first projection does not start from an old place.
    splineSample = -1;
}

void PlayerAssistSystem::FixedUpdate() {
    if (!gameActive) return;
    const float step = engine::Time::fixedDeltaTime();
    time += step;
    TrackSpline.Checked().ProjectNear(PlayerTransform.Checked().position(), splineSample, result);
    DriverInfo& driver = driverInfo.Checked();
    driver.SplineInfos = result;
    // Whole seconds only: 12.9 is stored as 12.
    driver.Time = static_cast<int32_t>(std::trunc(time));

    engine::Transform& target = TargetObject.Checked();
    target.SetRotation(engine::Quaternion::LookRotation(result.forward, engine::Vec3(0.0f, 1.0f, 0.0f)));
    engine::Rigidbody& body = PlayerRigidbody.Checked();
    // The target takes the new heading at once while the body lags behind it. At a 0.02 s step and
    // a lerp speed of 1.25, t is 0.025, a fortieth of the turn; the clamp prevents overshooting.
    const float t = std::clamp(step * playerData->AngularVelocityLerpSpeed, 0.0f, 1.0f);
    body.SetRotation(engine::Quaternion::Lerp(body.rotation(), target.rotation(), t));
}
