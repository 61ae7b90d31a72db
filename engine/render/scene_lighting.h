#pragma once
// SceneLighting: the light and air of a scene: one directional sun (shining along its object's
// forward, local +Z), a hemisphere ambient (sky colour from above, ground colour from below) and
// distance fog toward the horizon. The renderer uses the one enabled last; a scene without one is lit
// by defaults taken from its sky.
#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

class SceneLighting : public Behaviour {
public:
    Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    float sunIntensity = 1.0f;
    Color ambientSky{0.55f, 0.65f, 0.8f, 1.0f};
    Color ambientGround{0.35f, 0.33f, 0.3f, 1.0f};
    bool fog = true;
    Color fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 150.0f;  // world units from the camera
    float fogEnd = 600.0f;

    // The sun's direction of travel in the world (from the sun toward the ground).
    Vec3 sunDirection() const;
    // The one the renderer uses: the last enabled that is still active, else nullptr.
    static SceneLighting* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
