#pragma once
// The saved level counter as the panels show it: read from the preference store each time.
#include <cstdint>
#include <string>

namespace Vorn::Managers::Menu {

// The integer under "Level"; 0 before the first level is won.
int32_t SavedLevelCounter();
// "Level " followed by the number in decimal.
std::string LevelLabel(int32_t number);

}  // namespace Vorn::Managers::Menu
