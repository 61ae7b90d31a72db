/*
 * Sets the gauge's fill, then tints its image and glow at the same amount.
 */
#include "game/ui/nos_fill_progress.h"

void NosFillProgress::SetFill(float fillAmount) {
    FillPanel::SetFill(fillAmount);
    fillImage.Checked().SetColor(gradient.Evaluate(fillAmount));
    if (material) material->SetColor(engine::Material::kMainColor, gradientEmission.Evaluate(fillAmount));
}
