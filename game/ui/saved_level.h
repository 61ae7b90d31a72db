#pragma once
// The saved level counter as the panels show it: read from the preference store each time, and named
// the one way every panel names a level. The first two levels teach the controls and read "TUTORIAL";
// the level played at counter 2 is "Level 1", so the number a player reads counts races after the
// tutorials.
#include <cstdint>
#include <string>

namespace Vorn::Managers::Menu {

// The integer under "Level"; 0 before the first level is won.
int32_t SavedLevelCounter();
// "Level " followed by the number in decimal.
std::string LevelLabel(int32_t number);

// Counters below this one are the tutorial levels.
inline constexpr int32_t kFirstNumberedCounter = 2;
inline constexpr const char* kTutorialLabel = "TUTORIAL";

// The number of the level played at `counter`; 0 or less for a tutorial level.
int32_t LevelNumber(int32_t counter);
// "TUTORIAL" for a tutorial level, otherwise "Level " and its number.
std::string RaceLevelLabel(int32_t counter);
// The number alone, or "TUTORIAL", for the places that show a bare number.
std::string RaceLevelNumber(int32_t counter);

}  // namespace Vorn::Managers::Menu
