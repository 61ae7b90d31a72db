/*
 * Gives the map's parts access to its menu, chapters and camera. The menu and the camera come as
 * pointers that callers must test for null, while the chapters go through Checked and come as a
 * reference.
 */
#include "game/levels/main_menu_controller.h"

#include "engine/core/errors.h"
#include "engine/core/find_objects.h"
#include "game/levels/chapters_controller.h"
#include "game/levels/menu_camera.h"
#include "game/ui/main_menu.h"

namespace Vorn::Managers {

Kavrel::Menu::MainMenu* MainMenuController::MainMenu() const { return mainMenu.Get(); }
Vorn::LevelSystem::ChaptersController& MainMenuController::ChaptersController() const {
    return chaptersController.Checked();
}
Vellox::Menu::MenuCamera* MainMenuController::MenuCamera() const { return menuCamera.Get(); }

MainMenuController& MainMenuController::Current() {
    // Searched for at every call and never cached, so the result follows the scenes loaded at that
    // moment.
    MainMenuController* controller = engine::FindObjectOfType<MainMenuController>();
    if (!controller) throw engine::NullReferenceError("no chapter map is loaded");
    return *controller;
}

}  // namespace Vorn::Managers
