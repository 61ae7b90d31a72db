#pragma once
// A label that shows the frame rate, smoothed over about ten frames of scaled game time. It starts from
// a frame time of 0, so its first frames read about ten times too high; with time stopped (scale 0) the
// number keeps rising until it reaches kMaxShown.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Vorn::Utility {

class FPSText : public engine::Behaviour {
public:
    static constexpr double kMaxShown = 999999999.0;
    static constexpr double kRoundingSlack = 1e-3;

    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0.0f;  // smoothed frame time, seconds

    // The whole number shown for a smoothed frame time: 1 / deltaTime rounded up (less kRoundingSlack),
    // at most kMaxShown.
    static long long Shown(float deltaTime);

protected:
    void Update() override;

private:
    std::array<char, 24> buffer_{};
};

}  // namespace Vorn::Utility
