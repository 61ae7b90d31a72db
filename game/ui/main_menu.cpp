/*
 * Writes the place and level caption, punching the level panel on request, and gates the play
 * button.
 */
#include "game/ui/main_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/sched/transform_tweens.h"

namespace Kavrel::Menu {

void MainMenu::SetLevel(const std::string& neighborhoodName, int32_t level, bool animate) {
    engine::Text& text = levelT.Checked();
    text.SetText(neighborhoodName + "\n<size=" + std::to_string(text.fontSize() - 10) + ">Level " +
                 std::to_string(level) + "</size>");
    if (!animate) return;
    // Finishing the old punch first restores the resting scale; otherwise the new one would start
    // from a displaced scale and settle there.
    _punchTween.Complete();
    _punchTween = engine::DOPunchScale(levelPanel.Checked().transform(), engine::Vec3(0.1f), 0.3f, 10, 1.0f);
}

void MainMenu::SetPlayButton(bool active) { playButton.Checked().SetInteractable(active); }

}  // namespace Kavrel::Menu
