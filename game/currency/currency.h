#pragma once
// Currency: one balance of the game (money, diamonds, a per-level counter) with the icon and sign its
// display shows. A persistent balance is read from the preference store once, at boot, and written
// through on every change; one that resets on level change is zeroed, key and all, at every level load.
#include <cstdint>
#include <string>

#include "engine/ui/sprites/sprite.h"

namespace engine {
class AssetFields;
}

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers::Currencies {

class Currency {
public:
    engine::SpritePtr currencyImage;
    std::string currencySign;
    // The designer's start value, then the balance; it may go below zero.
    int32_t currencyAmount = 0;
    bool resetOnLevelChange = false;
    // The currency's index in the manager's list, which is also its preference key.
    int32_t currencyId = 0;

    int32_t CurrencyId() const { return currencyId; }

    void Initialize(int32_t cId);
    void Earn(int32_t earningsAmount);
    // No floor: whether a spending is affordable is the raiser's test.
    void Spend(int32_t spentAmount);
    void SetPlayerPref();
    // Listener of LevelLoaded for a resetting currency.
    void Reset(Events::EventArgs* args);

    // The icon is named by one of the engine's built-in sprites.
    void Describe(engine::AssetFields& f);
};

}  // namespace Vorn::Managers::Currencies
