/*
 * Picks the amount a rule pays for a finishing place, and names the asset fields through which the
 * rules and the timing of the show are set.
 */
#include "game/currency/race_payouts.h"

#include <algorithm>

#include "engine/assets/asset_fields.h"

namespace Vorn::Managers {

int32_t RacePayouts::AmountFor(const Rule& rule, int32_t place) const {
    if (rule.byPlace.empty()) return 0;
    // With byPlace {100, 60, 30}, place 2 gives index 1 and pays 60, place 7 stops at index 2 and
    // pays 30, and place 0 is raised to 1 and pays 100. The empty check above keeps size() - 1
    // from wrapping.
    const size_t index = std::min(static_cast<size_t>(std::max(place, 1) - 1), rule.byPlace.size() - 1);
    return std::max(rule.byPlace[index], 0);
}

void RacePayouts::Rule::Describe(engine::AssetFields& f) {
    f.Field("currencyId", currencyId);
    f.Field("byPlace", byPlace);
    f.Field("look", look);
    f.Field("pieces", pieces);
}

void RacePayouts::Describe(engine::AssetFields& f) {
    f.Field("rules", rules);
    f.Field("jumpPower", jumpPower);
    f.Field("jumpTime", jumpTime);
    f.Field("endDelay", endDelay);
    f.Field("pieceInterval", pieceInterval);
}

}  // namespace Vorn::Managers
