/*
 * Passes the place text unchanged to the label's world text.
 */
#include "game/race/ai_car_canvas.h"

void AICarCanvas::ChangeCarPlacementText(const std::string& placement) {
    carPlacementText.Checked().SetText(placement);
}
