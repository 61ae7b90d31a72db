/*
 * Converts the safe rectangle from pixels to screen fractions and uses them as anchors.
 */
#include "game/ui/safe_area.h"

#include "engine/core/game_object.h"

void SafeArea::Fit() {
    if (!rectTransform) rectTransform = &engine::RectTransform::Of(gameObject());
    safeArea = engine::Screen::safeArea();
    const engine::Vec2 screen(float(engine::Screen::width()), float(engine::Screen::height()));
    // On a screen 1000 wide, a left inset of 50 gives 0.05.
    minAnchor = engine::Vec2(safeArea.x, safeArea.y) / screen;
    maxAnchor = engine::Vec2(safeArea.x + safeArea.width, safeArea.y + safeArea.height) / screen;
    rectTransform.Checked().SetAnchors(minAnchor, maxAnchor);
}
