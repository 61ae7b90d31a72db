#pragma once
// CurrencyManager: the designers' list of currencies. A currency's position in `currencies` is its id
// everywhere: in the bus records, in the game panel's displays and in its preference key, so entries
// must not be reordered or removed between releases. It applies every earning and spending announced
// on the bus, and pays every finished race (see PayoutLedger): owed at the finish, shown as drops
// when the results table opens, and whatever the show has not paid at the level's end.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "game/currency/currency.h"

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers {

class RacePayouts;
class GarageCatalog;

class CurrencyManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(CurrencyManager)
public:
    std::vector<Currencies::Currency> currencies;
    // What a finished race pays; none pays nothing.
    RacePayouts* racePayouts = nullptr;
    // What the garage sells.
    GarageCatalog* garage = nullptr;

    // Once, at boot: after the event manager exists (its listeners must come before the game panel's,
    // so a display always reads the changed balance, and before the game manager's, so a race's payout
    // is owed before the race is counted) and before the menu manager. Pays what a stopped game still
    // owed.
    void Initialize();
    // Listeners of CurrencyEarned and CurrencySpent; the record must be a CurrencyArgs whose id indexes
    // `currencies` (IndexError otherwise).
    void EarnMoney(Events::EventArgs* eventArgs);
    void SpendMoney(Events::EventArgs* eventArgs);

    // The race's payout for the player's place, owed in one transaction.
    void RecordRacePayout(Events::EventArgs* eventArgs);
    // Starts the drops that pay what is owed, from the player's car.
    void ShowRacePayout(Events::EventArgs* eventArgs);
    // Pays at once whatever the drops have not.
    void SettleRacePayout(Events::EventArgs* eventArgs);
    // (currency id, amount) for a place; the ids are those of the payout rules.
    std::vector<std::pair<int32_t, int32_t>> PayoutFor(int32_t place) const;

    // IndexError for an id outside the list.
    Currencies::Currency& At(int32_t currencyId);

    void Describe(engine::AssetFields& f) override;
};

}  // namespace Vorn::Managers
