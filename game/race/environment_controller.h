#pragma once
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/ref.h"
#include "engine/render/scene_lighting.h"
#include "game/core/initializable.h"

class EnvironmentInfo;

// Gives later levels a sky chosen at random, and the scene's light and air the colours of that sky.
class EnvironmentController : public engine::Behaviour, public IInitializable {
public:
    static constexpr int32_t kRandomSkyFromLevel = 9;
    ::EnvironmentInfo* EnvironmentInfo = nullptr;  // owned by the asset database
    // Follows the sky when it changes; none leaves the light as it is.
    engine::Ref<engine::SceneLighting> lighting;
    // The ground's colour, which tints the light from below.
    engine::Color ground = engine::Color::white();

    void Initialize() override;
    void ChangeMat(int matCoUNT) { (void)matCoUNT; }
};

// The hemisphere ambient and fog of a sky: the sky's colours from above, a darker ground tint from
// below (never black), and fog toward the horizon's colour.
void LightBySky(engine::SceneLighting& light, engine::Color top, engine::Color bottom, engine::Color ground);
