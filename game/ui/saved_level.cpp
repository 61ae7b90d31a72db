#include "game/ui/saved_level.h"

#include "engine/prefs/prefs.h"

namespace Vorn::Managers::Menu {

int32_t SavedLevelCounter() { return engine::Prefs::GetInt("Level", 0); }

std::string LevelLabel(int32_t number) { return "Level " + std::to_string(number); }

}  // namespace Vorn::Managers::Menu
