#pragma once
// A plain follow camera: every physics step it closes the same fraction (smoothSpeed) of the way to the
// target plus a world offset, whatever the step's length, and looks at the target.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class CameraController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float smoothSpeed = 0.125f;
    engine::Vec3 offset{0.0f};

protected:
    void FixedUpdate() override;
};
