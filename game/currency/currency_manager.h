#pragma once
// CurrencyManager: the designers' list of currencies. A currency's position in `currencies` is its id
// everywhere: in the bus records, in the game panel's displays and in its preference key, so entries
// must not be reordered or removed between releases. It applies every earning and spending announced
// on the bus.
#include <vector>

#include "engine/assets/data_asset.h"
#include "game/currency/currency.h"

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers {

class CurrencyManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(CurrencyManager)
public:
    std::vector<Currencies::Currency> currencies;

    // Once, at boot: after the event manager exists (its listeners must come before the game panel's,
    // so a display always reads the changed balance) and before the menu manager.
    void Initialize();
    // Listeners of CurrencyEarned and CurrencySpent; the record must be a CurrencyArgs whose id indexes
    // `currencies` (IndexError otherwise).
    void EarnMoney(Events::EventArgs* eventArgs);
    void SpendMoney(Events::EventArgs* eventArgs);

    // IndexError for an id outside the list.
    Currencies::Currency& At(int32_t currencyId);

    void Describe(engine::AssetFields& f) override;
};

}  // namespace Vorn::Managers
