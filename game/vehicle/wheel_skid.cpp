/*
 * Turns the latest skid values into a trail section and smoke at each physics step. The values
 * stay until the owner changes them, so it has to feed zero to end a trail; lastSkid links the
 * sections from step to step.
 */
#include "game/vehicle/wheel_skid.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/vehicle/skidmarks.h"
#include "game/vehicle/tire_smoke.h"

namespace Torvik {

namespace {
// Weaker slides leave a trail but no smoke.
constexpr float kSmokeSkid = 0.2f;
}  // namespace

void WheelSkid::Start() { lastFixedUpdateTime = engine::Time::time(); }

void WheelSkid::FixedUpdate() {
    if (!skidmarks) return;
    lastFixedUpdateTime = engine::Time::time();
    DoSkidmarkingAndParticles();
}

void WheelSkid::DoSkidmarkingAndParticles() {
    if (skidTotal > 0.0f) {
        const float opacity = std::min(skidTotal, MaxSkidIntensity);
        lastSkid = skidmarks->AddSkidMark(skidPoint, normal, opacity, lastSkid);
        if (opacity > kSmokeSkid && smoke) {
            smoke->playSmoke();
            // Skips the stop below, which weak slides and wheels without skid fall through to.
            return;
        }
    } else {
        // Makes the next slide start a trail of its own.
        lastSkid = -1;
    }
    if (smoke) smoke->stopSmoke();
}

}  // namespace Torvik
