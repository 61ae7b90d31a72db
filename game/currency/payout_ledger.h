#pragma once
// PayoutLedger: what a finished race still owes the player, kept in the preference store so that a
// payout is never lost and never paid twice, whatever stops it.
//
// A race's payout is first written as owed ("PayoutOwed<id>" for each currency), in one transaction,
// when the player crosses the line. Each piece of the payout show that reaches the display then moves
// its amount from owed to the balance, again in one transaction, and never more than is still owed.
// Whatever the show did not pay (the level left early, the game stopped or killed mid-flight) is paid
// in full, all currencies in one transaction, when the level ends and at the next boot. On disk the
// balance plus what is owed is therefore always the old balance plus the race's payout; after any
// stop the player finds the new balance.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Managers {

class CurrencyManager;

class PayoutLedger {
public:
    // "PayoutOwed0" for currency 0.
    static std::string OwedKey(int32_t currencyId);
    static int32_t Owed(int32_t currencyId);

    // Adds the amounts (currency id, amount) to what is owed, all in one transaction. Amounts of 0 are
    // left out.
    static void Owe(const CurrencyManager& currencies,
                    const std::vector<std::pair<int32_t, int32_t>>& amounts);
    // Pays up to `amount` of what currency `currencyId` is owed; returns what was paid (0 once it is
    // all paid). The balance in memory follows the store.
    static int32_t Pay(CurrencyManager& currencies, int32_t currencyId, int32_t amount);
    // Pays everything still owed, every currency in one transaction; returns the ids paid.
    static std::vector<int32_t> PayAll(CurrencyManager& currencies);
};

}  // namespace Vorn::Managers
