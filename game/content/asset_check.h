#pragma once
// The boot's look at the designer data before anything is built from it. The game cannot run without
// its managers' assets and the difficulty settings, so one that is broken or missing ends the run with
// its file and field named; a broken or missing level file only leaves that level out of the order.
namespace Vorn::Managers {
class LevelManager;
}

namespace game::content {

// True when the game can run. Otherwise the run has been ended through Application::QuitWithError.
bool CheckDesignerAssets();

// Looks for every level file the game ships; each one that is missing is left out of `levels`' order for
// this run, logged once. (A broken one is left out when its level is loaded.) Part of CheckDesignerAssets.
void CheckLevelFiles(Vorn::Managers::LevelManager& levels);

}  // namespace game::content
