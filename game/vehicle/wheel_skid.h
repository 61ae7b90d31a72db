#pragma once
// WheelSkid: one wheel's skid trail and tyre smoke. Its owner feeds the skid every physics step; while
// the skid is above zero the wheel lays a trail, and while it is above 0.2 the tyre smokes too.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"

namespace Torvik {

class Skidmarks;
class TireSmoke;

class WheelSkid : public engine::Behaviour {
public:
    static constexpr float MaxSkidIntensity = 1.0f;

    // Set by the owner.
    engine::Ref<Skidmarks> skidmarks;
    engine::Ref<TireSmoke> smoke;
    float radius = 0.0f;
    // 0 = not skidding.
    float skidTotal = 0.0f;
    engine::Vec3 skidPoint{0.0f};
    engine::Vec3 normal{0.0f};

    // The trail's latest section, -1 while no trail is open.
    int32_t LastSkid() const { return lastSkid; }
    float LastFixedUpdateTime() const { return lastFixedUpdateTime; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void DoSkidmarkingAndParticles();

    int32_t lastSkid = -1;
    float lastFixedUpdateTime = 0.0f;
};

}  // namespace Torvik
