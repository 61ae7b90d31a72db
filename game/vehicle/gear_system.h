#pragma once
// GearSystem: the player car's gear and engine revs, read from its speed every frame. The speed is
// measured as a whole number; the gear is how many thresholds of gearSpeeds it exceeds, and the revs
// (0..1) rise within a gear and drop back at each shift. Only the speed is used elsewhere (by the
// engine sound); the gear and revs are there for whoever wants them.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/core/initializable.h"

namespace Torvik {

class GearSystem : public engine::Behaviour, public IInitializable {
public:
    // Designer-set.
    float shiftingTime = 0.2f;
    // The speed at which the top gear's share of the rev range is used up.
    float maxSpeed = 220.0f;
    int32_t noOfGears = 5;
    // Ascending upper speed limits of the gears.
    std::vector<int32_t> gearSpeeds{40, 80, 120, 160, 220};
    // The share of the rev range at the low end of the gears.
    float revRangeBoundary = 1.0f;

    // This frame's speed, rounded half to even.
    float _carSpeed = 0.0f;

    void Initialize() override;

    float Revs() const { return revs; }
    void SetRevs(float value) { revs = value; }
    int32_t GearCount() const { return static_cast<int32_t>(gearSpeeds.size()); }
    int32_t CurrentGearProperty() const { return _currentGearTemp; }
    void SetCurrentGearProperty(int32_t value) { _currentGearTemp = value; }
    float GearFactor() const { return gearFactor; }

    // The current gear's speed limits: (0 or the previous gear's limit, this gear's limit). Above the last
    // threshold the top has no limit: (last threshold, infinity); an empty table gives (0, infinity).
    engine::Vec2 GetSpeedRange() const;

    // Interpolation that is not clamped.
    static float ULerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }
    static float CurveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }

protected:
    void Update() override;

private:
    void CalculateRevs();
    void GearChanging();

    float revs = 0.0f;
    int32_t _currentGear = 0;
    float gearFactor = 0.0f;
    int32_t _currentGearTemp = 0;
    engine::Ref<engine::Rigidbody> playerRigidbody;
    bool init = false;
};

}  // namespace Torvik
