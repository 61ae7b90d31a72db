#pragma once
// NosFillProgress: the NOS gauge. Besides its fill, the gauge image takes its colour from `gradient` and
// the glow colour "_Color" of the gauge's material from `gradientEmission`, both at the fill amount.
// The fill image draws with that material, so its glow follows the reserve.
#include "engine/core/math/gradient.h"
#include "engine/render/material.h"
#include "game/ui/fill_panel.h"

class NosFillProgress : public Vorn::Utility::FillPanel {
public:
    engine::Gradient gradient;
    engine::Gradient gradientEmission;
    // The gauge image's material; none leaves the glow alone.
    engine::MaterialRef material;

    void SetFill(float fillAmount) override;
};
