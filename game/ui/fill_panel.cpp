/*
 * Forwards the amount through the checked reference and keeps no copy.
 */
#include "game/ui/fill_panel.h"

namespace Vorn::Utility {

void FillPanel::SetFill(float fillAmount) { fillImage.Checked().SetFillAmount(fillAmount); }

}  // namespace Vorn::Utility
