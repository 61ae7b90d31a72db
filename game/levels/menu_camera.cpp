/*
 * Moves the camera's target by a tween to the station that the chapters controller gives as
 * current.
 */
#include "game/levels/menu_camera.h"

#include "engine/core/transform.h"
#include "engine/sched/transform_tweens.h"
#include "game/levels/chapters_controller.h"
#include "game/levels/main_menu_controller.h"

namespace Vellox::Menu {

void MenuCamera::FocusCurrentLevel() {
    // Stopped before the station is looked up, so an earlier move ends even when there is no
    // current station.
    _locationTween.Kill();
    Vorn::LevelSystem::ChapterLevel* station =
        Vorn::Managers::MainMenuController::Current().ChaptersController().GetCurrentLevel();
    if (!station) return;
    _locationTween = engine::DOMove(cameraTarget.Checked(), station->transform().position(), moveCameraTime)
                         .SetEase(moveCameraEase);
}

}  // namespace Vellox::Menu
