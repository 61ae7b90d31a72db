#pragma once
// SkidmarkController: a car's skid settings (the templates of a wheel's skid emitter and of the mark
// renderer, its wheels and widths) and the entry through which a vehicle feeds each wheel's skid. The
// race's own car feeds nothing; a vehicle with real wheels does.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace Torvik {
class WheelSkid;
}

class SkidmarkController : public engine::Behaviour {
public:
    // Designer-set.
    engine::Template WheelSkid;
    engine::Template SkidMarkController;
    std::vector<engine::Ref<engine::Transform>> Wheels;
    float wheelRadius = 0.35f;
    float skidmarkWidth = 0.3f;

    std::vector<engine::Ref<Torvik::WheelSkid>> wheelSkids = std::vector<engine::Ref<Torvik::WheelSkid>>(2);
    std::array<engine::RaycastHit, 4> wheelHits{};
    // Kept for the vehicles that tune their skids through them; this component reads none.
    float SkidTotal = 0.0f;
    float targetMaxSpeed = 35.0f;
    float targetSkid = 0.0f;
    float otherTargetSkidValue = 0.0f;

    engine::Rigidbody* TargetRigidbody() const { return targetRigidbody.Get(); }

    // IndexError for a wheel outside wheelSkids; NullReferenceError for an empty slot.
    void setWheelSkidvalues_Update(int32_t wheelNum, float skidTotal, const engine::Vec3& skidPoint,
                                   const engine::Vec3& normal);

protected:
    void Awake() override;

private:
    engine::Ref<engine::Rigidbody> targetRigidbody;
};
