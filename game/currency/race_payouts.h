#pragma once
// RacePayouts: what a finished race pays, by place, as the designers set it
// (assets/managers/RacePayouts.json), and how the payout is shown: each currency's amount in a few
// pieces that jump out of the player's car and fly to its display.
#include <cstdint>
#include <vector>

#include "engine/assets/data_asset.h"

namespace Vorn::Managers {

class RacePayouts : public engine::DataAsset {
    VELLOX_DATA_ASSET(RacePayouts)
public:
    // One payout rule per currency id.
    struct Rule {
        int32_t currencyId = 0;
        // Entry i is paid for place i + 1; a place past the list gets its last entry.
        std::vector<int32_t> byPlace;
        // The drop look (CurrencyDropElement) of its pieces.
        int32_t look = 2;
        // The amount is shown in at most this many pieces.
        int32_t pieces = 1;

        void Describe(engine::AssetFields& f);
    };

    std::vector<Rule> rules;
    float jumpPower = 2.5f;
    float jumpTime = 0.6f;
    // Between a piece's landing and its flight to the display.
    float endDelay = 0.25f;
    // Between one piece and the next.
    float pieceInterval = 0.12f;

    // Place 1 is first; a place below 1 pays as the first entry. Never negative.
    int32_t AmountFor(const Rule& rule, int32_t place) const;

    void Describe(engine::AssetFields& f) override;
};

}  // namespace Vorn::Managers
