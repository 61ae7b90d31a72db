#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

namespace game::content {

// The race's air: the fog is whole at kRaceFogEnd, where the sky's horizon has its colour, so the
// chase camera sees nothing past it and draws nothing much farther (the level's far cells are culled).
inline constexpr float kRaceFogStart = 150.0f;
inline constexpr float kRaceFogEnd = 620.0f;
inline constexpr float kRaceFarClip = 900.0f;

// How a level looks, as its file sets it: the sky's gradient and the ground's colour. A level placed
// into a scene without a sky (a level template) brings its own sky along.
class LevelLook : public engine::Behaviour {
public:
    engine::Color skyTop = engine::Color::white();
    engine::Color skyBottom = engine::Color::white();
    engine::Color ground = engine::Color::white();
    engine::MaterialRef sky;

protected:
    void OnEnable() override {
        engine::Scene* scene = gameObject().scene();
        if (scene && !scene->skybox && sky) scene->skybox = sky;
    }
};

}  // namespace game::content
