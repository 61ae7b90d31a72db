/*
 * Looks up a rigid body on the object or its children at wake-up, and copies a vehicle's skid
 * reading into the matching wheel component, which acts on it at its own physics step.
 */
#include "game/vehicle/skidmark_controller.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "game/vehicle/wheel_skid.h"

void SkidmarkController::Awake() { targetRigidbody = GetComponentInChildren<engine::Rigidbody>(true); }

void SkidmarkController::setWheelSkidvalues_Update(int32_t wheelNum, float skidTotal,
                                                   const engine::Vec3& skidPoint,
                                                   const engine::Vec3& normal) {
    // The sign is tested before the cast to size_t. With the default two slots, wheels 0 and 1
    // pass and 2 throws.
    if (wheelNum < 0 || static_cast<size_t>(wheelNum) >= wheelSkids.size()) {
        throw engine::IndexError(
            fmt::format("wheel {} of a skid controller with {} wheels", wheelNum, wheelSkids.size()));
    }
    Torvik::WheelSkid& wheel = wheelSkids[static_cast<size_t>(wheelNum)].Checked();
    wheel.skidTotal = skidTotal;
    wheel.skidPoint = skidPoint;
    wheel.normal = normal;
}
