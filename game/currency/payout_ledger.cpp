/*
 * Moves race payouts from an owed amount to the player's balance, keeping no state of its own:
 * what is owed is read from the preference store on each call. Owe raises the stored debt, Pay
 * moves part of it to one balance and PayAll clears the rest. Both payers write the store first
 * and change the balance in memory only afterwards.
 */
#include "game/currency/payout_ledger.h"

#include <algorithm>

#include "engine/core/math/mathf.h"
#include "engine/prefs/prefs.h"
#include "game/currency/currency_manager.h"
#include "game/services/pref_keys.h"

namespace Vorn::Managers {

namespace {
constexpr const char* kOwedPrefix = "PayoutOwed";
}

std::string PayoutLedger::OwedKey(int32_t currencyId) { return kOwedPrefix + std::to_string(currencyId); }

int32_t PayoutLedger::Owed(int32_t currencyId) {
    // A damaged negative entry owes nothing.
    return std::max(engine::Prefs::GetInt(OwedKey(currencyId), 0), 0);
}

void PayoutLedger::Owe(const CurrencyManager& currencies,
                       const std::vector<std::pair<int32_t, int32_t>>& amounts) {
    std::vector<std::pair<std::string, int32_t>> writes;
    for (const auto& [id, amount] : amounts) {
        if (amount <= 0) continue;
        // Ids index the currency table, so an id outside it is skipped and no debt is stored that
        // PayAll's loop would not reach.
        if (id < 0 || static_cast<size_t>(id) >= currencies.currencies.size()) continue;
        writes.emplace_back(OwedKey(id), engine::Mathf::AddSaturated(Owed(id), amount));
    }
    if (!writes.empty()) engine::Prefs::SetInts(writes);
}

int32_t PayoutLedger::Pay(CurrencyManager& currencies, int32_t currencyId, int32_t amount) {
    const int32_t owed = Owed(currencyId);
    // Owed() is never negative, so the clamp bounds are in order. With 30 owed, a request for 50
    // pays 30 and a request for -5 pays 0.
    const int32_t paid = std::clamp(amount, 0, owed);
    if (paid == 0) return 0;
    Currencies::Currency& currency = currencies.At(currencyId);
    const int32_t balance = engine::Mathf::AddSaturated(currency.currencyAmount, paid);
    // The balance and the reduced debt go in one call; as separate writes, a stop between them
    // could lose the piece or pay it twice.
    engine::Prefs::SetInts(
        {{Vellox::PrefKeys::CurrencyKey(currencyId), balance}, {OwedKey(currencyId), owed - paid}});
    currency.currencyAmount = balance;
    return paid;
}

std::vector<int32_t> PayoutLedger::PayAll(CurrencyManager& currencies) {
    std::vector<std::pair<std::string, int32_t>> writes;
    // New balances wait here until the store has them, so an error from SetInts leaves every
    // balance in memory as it was.
    std::vector<std::pair<int32_t, int32_t>> balances;
    for (size_t i = 0; i < currencies.currencies.size(); ++i) {
        const int32_t id = static_cast<int32_t>(i);
        const int32_t owed = Owed(id);
        if (owed == 0) continue;
        writes.emplace_back(OwedKey(id), 0);
        const int32_t balance = engine::Mathf::AddSaturated(currencies.currencies[i].currencyAmount, owed);
        writes.emplace_back(Vellox::PrefKeys::CurrencyKey(id), balance);
        balances.emplace_back(id, balance);
    }
    if (writes.empty()) return {};
    engine::Prefs::SetInts(writes);
    std::vector<int32_t> paid;
    for (const auto& [id, balance] : balances) {
        currencies.currencies[static_cast<size_t>(id)].currencyAmount = balance;
        paid.push_back(id);
    }
    return paid;
}

}  // namespace Vorn::Managers
