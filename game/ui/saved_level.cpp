/*
 * Reads the stored level counter and turns a counter into the texts that panels show.
 */
#include "game/ui/saved_level.h"

#include "engine/core/math/mathf.h"
#include "engine/prefs/prefs.h"

namespace Vorn::Managers::Menu {

int32_t SavedLevelCounter() { return engine::Prefs::GetInt("Level", 0); }

std::string LevelLabel(int32_t number) { return "Level " + std::to_string(number); }

int32_t LevelNumber(int32_t counter) {
    // Counter 5 gives 5 - 1 = 4; the saturated subtraction keeps the lowest integer from wrapping
    // round to a large positive number.
    return engine::Mathf::SubtractSaturated(counter, kFirstNumberedCounter - 1);
}

std::string RaceLevelLabel(int32_t counter) {
    return counter < kFirstNumberedCounter ? kTutorialLabel : LevelLabel(LevelNumber(counter));
}

std::string RaceLevelNumber(int32_t counter) {
    return counter < kFirstNumberedCounter ? kTutorialLabel : std::to_string(LevelNumber(counter));
}

}  // namespace Vorn::Managers::Menu
