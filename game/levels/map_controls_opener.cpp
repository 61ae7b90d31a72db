/*
 * Opens the map controls on the game panel once the map's scene load is complete, and throws if
 * the main manager has no menu.
 */
#include "game/levels/map_controls_opener.h"

#include "game/core/main_manager.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"

namespace Vorn::LevelSystem {

void MapControlsOpener::OnSceneLoadComplete() {
    Vorn::Managers::MenuManager* menu = Vorn::Managers::MainManager::Instance()->MenuManager();
    if (!menu) throw engine::NullReferenceError("the chapter map has no menu to open its controls on");
    menu->GamePanel()->OpenMapObjects();
}

}  // namespace Vorn::LevelSystem
