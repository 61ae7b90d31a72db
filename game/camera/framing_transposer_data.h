#pragma once
// FramingTransposerData: a framing preset (offset, rotation, distance) that blends onto a virtual
// camera over a duration.
#include <string>

#include "engine/core/math/types.h"
#include "engine/sched/easing.h"
#include "engine/sched/sequence.h"

namespace engine {
class VirtualCamera;
}

namespace Game {

class FramingTransposerData {
public:
    std::string name = "New Transposer";
    engine::Vec3 offset{0.0f};    // the tracked-object offset
    engine::Vec3 rotation{0.0f};  // Euler degrees of the camera's object
    float distance = 10.0f;       // the camera distance
    float duration = 0.0f;        // seconds
    engine::Ease ease = engine::Ease::OutQuad;
    engine::Sequence sequence;  // the running blend

    // Turns the camera's object to `rotation` the shorter way, joined with the transposer's offset
    // and distance going to `offset` and `distance`, all over `duration` with `ease`. Without a
    // framing transposer on the camera only the rotation blends.
    void BlendTo(engine::VirtualCamera& virtualCamera);
    // Stops the blend where it is.
    void StopBlending();
};

}  // namespace Game
