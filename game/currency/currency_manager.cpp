#include "game/currency/currency_manager.h"

#include <fmt/format.h>

#include "engine/assets/asset_fields.h"
#include "engine/core/errors.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"

namespace Vorn::Managers {

using Events::CurrencyArgs;
using Events::EventManager;

namespace {

// These events always travel with a CurrencyArgs; anything else is a raiser's fault.
const CurrencyArgs& Record(Events::EventArgs* eventArgs) {
    if (!eventArgs) throw engine::NullReferenceError("a currency event without its record");
    const auto* args = dynamic_cast<const CurrencyArgs*>(eventArgs);
    if (!args) throw engine::ArgumentError(fmt::format("a currency event with a {}", eventArgs->KindName()));
    return *args;
}

}  // namespace

void CurrencyManager::Initialize() {
    EventManager& bus = MainManager::Instance()->EventManager();
    bus.Register(EventTypes::CurrencyEarned, EventManager::SimpleCallback(this, &CurrencyManager::EarnMoney),
                  false);
    bus.Register(EventTypes::CurrencySpent, EventManager::SimpleCallback(this, &CurrencyManager::SpendMoney),
                  false);
    for (size_t i = 0; i < currencies.size(); ++i) currencies[i].Initialize(static_cast<int32_t>(i));
}

void CurrencyManager::EarnMoney(Events::EventArgs* eventArgs) {
    const CurrencyArgs& args = Record(eventArgs);
    At(args.currencyId).Earn(args.changeAmount);
}

void CurrencyManager::SpendMoney(Events::EventArgs* eventArgs) {
    const CurrencyArgs& args = Record(eventArgs);
    At(args.currencyId).Spend(args.changeAmount);
}

Currencies::Currency& CurrencyManager::At(int32_t currencyId) {
    if (currencyId < 0 || static_cast<size_t>(currencyId) >= currencies.size()) {
        throw engine::IndexError(
            fmt::format("currency {} is not in the list of {} currencies", currencyId, currencies.size()));
    }
    return currencies[static_cast<size_t>(currencyId)];
}

void CurrencyManager::Describe(engine::AssetFields& f) { f.Field("currencies", currencies); }

}  // namespace Vorn::Managers
