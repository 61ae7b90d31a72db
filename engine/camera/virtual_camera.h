#pragma once
// VirtualCamera: a camera placement that a CameraBrain can make live. Its body (FramingTransposer
// beside it, else its own transform), its aim (at LookAt, else the body's rotation) and its noise
// (CameraNoise beside it) decide where the real camera should be; the brain computes that state for
// the cameras it uses and blends between them.
#include <cstdint>

#include "engine/camera/lens_settings.h"
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class CameraNoise;
class FramingTransposer;

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    LensSettings lens;

    // Where the camera should be this frame, after body, aim and noise. The rotation does not hold
    // the lens's dutch; the brain rolls the camera by it.
    struct State {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        LensSettings lens;
    };
    const State& state() const { return state_; }
    // True while a brain shows this camera (alone or as the target of its blend).
    bool isLive() const;

    // Recomputes the state, moving damped bodies by `deltaTime`; brains call it once per frame for
    // each camera they use. The next update after an activation or a go-live snaps without damping.
    void UpdateState(float deltaTime);
    // Makes the next UpdateState place the body without damping.
    void PreviousStateIsValid(bool valid) { snapNext_ = !valid; }
    // Increases with every activation; the brain prefers the latest among equal priorities.
    uint64_t activationStamp() const { return activationStamp_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The transposer and noise beside the camera, found again only after the hierarchy changed.
    void FindParts();

    State state_;
    Ref<FramingTransposer> transposer_;
    Ref<CameraNoise> noise_;
    uint64_t partsVersion_ = 0;
    bool partsKnown_ = false;
    Vec3 bodyPosition_{0.0f};  // where the body put the camera last, before noise
    uint64_t activationStamp_ = 0;
    bool snapNext_ = true;
};

}  // namespace engine
