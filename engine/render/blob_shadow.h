#pragma once
// BlobShadow: a soft dark patch on the ground under its object (a car), lying in the object's local
// XZ plane `lift` above its origin and following its pose. It stands in for a shadow map where the
// machine cannot afford one.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"

namespace engine {

class BlobShadow : public Behaviour {
public:
    Vec2 size{2.0f, 4.0f};  // across (local X) and along (local Z)
    Vec2 offset{0.0f, 0.0f};  // of the patch's centre in local X and Z
    float lift = 0.03f;
    float opacity = 0.55f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
