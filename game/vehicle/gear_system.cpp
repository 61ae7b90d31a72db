/*
 * Reads the player body's speed once a frame and derives an engine rev value and a gear from it.
 * Update does nothing until Initialize has fetched the body from the level's references.
 * GetSpeedRange then reads the chosen gear's limits from the same threshold table.
 */
#include "game/vehicle/gear_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "game/core/game_classes_references.h"
#include "game/race/player_component_infos.h"

namespace Torvik {

namespace {
// The gear factor follows its target at this rate per second, so the revs never jump at a shift.
constexpr float kGearFactorRate = 5.0f;
}  // namespace

void GearSystem::Initialize() {
    playerRigidbody =
        GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked().PlayerRigidbody;
    _currentGear = 0;
    init = true;
}

void GearSystem::Update() {
    if (!init) return;
    _carSpeed = engine::Mathf::RoundHalfEven(glm::length(playerRigidbody.Checked().velocity()));
    // The revs use the gear of the previous frame; the shift follows.
    CalculateRevs();
    GearChanging();
}

void GearSystem::CalculateRevs() {
    const float f = 1.0f / static_cast<float>(noOfGears);
    const float low = f * static_cast<float>(_currentGear);
    const float high = f * static_cast<float>(_currentGear + 1);
    const float s = std::abs(_carSpeed / maxSpeed);
    // Each gear owns an equal slice of maxSpeed, whatever gearSpeeds says: gear 1 of 5 spans 0.2
    // to 0.4, so a speed of 66 out of 220 (0.3) gives 0.5.
    const float target = low == high ? 0.0f : engine::Mathf::Clamp01((s - low) / (high - low));
    gearFactor += (target - gearFactor) * engine::Mathf::Clamp01(engine::Time::deltaTime() * kGearFactorRate);

    const float g = static_cast<float>(_currentGear) / static_cast<float>(noOfGears);
    // With the default boundary of 1, gear 1 of 5 revs between 0.36 and 1.
    const float rangeMin = ULerp(0.0f, revRangeBoundary, CurveFactor(g));
    const float rangeMax = ULerp(revRangeBoundary, 1.0f, g);
    revs = ULerp(rangeMin, rangeMax, gearFactor);
}

void GearSystem::GearChanging() {
    int32_t gear = 0;
    // The comparison is strict and stops at the first threshold not exceeded: 40 is still gear 0,
    // 41 is gear 1, and above 220 the gear is 5, one past the last index.
    for (size_t i = 0; i < gearSpeeds.size() && _carSpeed > static_cast<float>(gearSpeeds[i]); ++i) {
        gear = static_cast<int32_t>(i) + 1;
    }
    _currentGear = gear;
    _currentGearTemp = _currentGear;
}

engine::Vec2 GearSystem::GetSpeedRange() const {
    const auto count = static_cast<int32_t>(gearSpeeds.size());
    const int32_t gear = std::min(_currentGear, count);
    const float min = gear == 0 ? 0.0f : static_cast<float>(gearSpeeds[static_cast<size_t>(gear - 1)]);
    const float max = gear < count ? static_cast<float>(gearSpeeds[static_cast<size_t>(gear)])
                                   : std::numeric_limits<float>::infinity();
    return engine::Vec2(min, max);
}

}  // namespace Torvik
