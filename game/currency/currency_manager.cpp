/*
 * Connects the event bus to the balances: earning and spending records change one currency, and
 * the race events drive a payout through PayoutLedger. LevelSuccess records the debt,
 * PlacementUIOpen starts the drops that pay it piece by piece, and LevelFinish or LevelRestart
 * pays the remainder at once. Initialize registers these listeners, loads the balances and then
 * pays a debt left by an earlier run.
 */
#include "game/currency/currency_manager.h"

#include <fmt/format.h>

#include "engine/assets/asset_fields.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_drop_manager.h"
#include "game/currency/garage_catalog.h"
#include "game/currency/payout_ledger.h"
#include "game/currency/race_payouts.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"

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
    using Cb = EventManager::SimpleCallback;
    bus.Register(EventTypes::CurrencyEarned, Cb(this, &CurrencyManager::EarnMoney), false);
    bus.Register(EventTypes::CurrencySpent, Cb(this, &CurrencyManager::SpendMoney), false);
    bus.Register(EventTypes::LevelSuccess, Cb(this, &CurrencyManager::RecordRacePayout), false);
    bus.Register(EventTypes::PlacementUIOpen, Cb(this, &CurrencyManager::ShowRacePayout), false);
    bus.Register(EventTypes::LevelFinish, Cb(this, &CurrencyManager::SettleRacePayout), false);
    bus.Register(EventTypes::LevelRestart, Cb(this, &CurrencyManager::SettleRacePayout), false);
    // Has to come before PayAll, which works through this manager: until it is initialized, a
    // currency holds the designer's start value, not the player's balance.
    for (size_t i = 0; i < currencies.size(); ++i) currencies[i].Initialize(static_cast<int32_t>(i));
    // A game stopped during a payout finds it paid at the next start, before anything shows a balance.
    const std::vector<int32_t> paid = PayoutLedger::PayAll(*this);
    if (!paid.empty()) engine::Log::Info("paid what the last race still owed");
}

void CurrencyManager::EarnMoney(Events::EventArgs* eventArgs) {
    const CurrencyArgs& args = Record(eventArgs);
    At(args.currencyId).Earn(args.changeAmount);
}

void CurrencyManager::SpendMoney(Events::EventArgs* eventArgs) {
    const CurrencyArgs& args = Record(eventArgs);
    At(args.currencyId).Spend(args.changeAmount);
}

std::vector<std::pair<int32_t, int32_t>> CurrencyManager::PayoutFor(int32_t place) const {
    std::vector<std::pair<int32_t, int32_t>> amounts;
    if (!racePayouts) return amounts;
    // Gives one entry per rule, in rule order, even when the amount is 0 or two rules name the
    // same currency.
    for (const RacePayouts::Rule& rule : racePayouts->rules) {
        amounts.emplace_back(rule.currencyId, racePayouts->AmountFor(rule, place));
    }
    return amounts;
}

void CurrencyManager::RecordRacePayout(Events::EventArgs*) {
    const DriverInfo& player =
        GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked().PlayerDriverInfo.Checked();
    // Only the debt is recorded here; it is paid when pieces arrive or the race is settled.
    // Without racePayouts the list is empty.
    PayoutLedger::Owe(*this, PayoutFor(player.Placement));
}

void CurrencyManager::ShowRacePayout(Events::EventArgs*) {
    if (!racePayouts) return;
    const PlayerComponentInfos& player =
        GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked();
    // One unit above the player's position; every drop of the payout starts from this point, even
    // if the car moves on.
    const engine::Vec3 from = player.transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f);
    MainManager::Instance()->currencyDropManager.Checked().ShowPayout(*racePayouts, from);
}

void CurrencyManager::SettleRacePayout(Events::EventArgs*) {
    // PayAll returns the ids it paid, so only those displays are touched. They jump to the balance
    // rather than count.
    for (int32_t id : PayoutLedger::PayAll(*this)) CurrencyDropManager::ShowBalance(id, false);
}

Currencies::Currency& CurrencyManager::At(int32_t currencyId) {
    // With 3 currencies, ids 0 to 2 pass and -1 or 3 throw. The result refers into the vector, so
    // it must not be kept across a change of the list.
    if (currencyId < 0 || static_cast<size_t>(currencyId) >= currencies.size()) {
        throw engine::IndexError(
            fmt::format("currency {} is not in the list of {} currencies", currencyId, currencies.size()));
    }
    return currencies[static_cast<size_t>(currencyId)];
}

void CurrencyManager::Describe(engine::AssetFields& f) {
    f.Field("currencies", currencies);
    f.Field("racePayouts", racePayouts);
    f.Field("garage", garage);
}

}  // namespace Vorn::Managers
