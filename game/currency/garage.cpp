/*
 * Answers what the player owns and has chosen from the preference store and the catalog, and
 * carries out purchases. An index is checked against the catalog before an item is read, so a
 * stale stored choice falls back to item 0. Ownership and choice are read from the store on each
 * call; the balance also lives in CurrencyManager, which Buy updates after the store.
 */
#include "game/currency/garage.h"

#include "engine/core/math/mathf.h"
#include "engine/prefs/prefs.h"
#include "game/currency/currency_manager.h"
#include "game/services/pref_keys.h"

namespace Vorn::Managers {

namespace {
const char* ShelfName(GarageShelf shelf) {
    return shelf == GarageShelf::Models ? "GarageModel" : "GaragePaint";
}

bool InList(const GarageCatalog& catalog, GarageShelf shelf, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < Garage::Items(catalog, shelf).size();
}
}  // namespace

std::string Garage::ChosenKey(GarageShelf shelf) { return ShelfName(shelf); }

std::string Garage::OwnedKey(GarageShelf shelf, int32_t index) {
    // Model 3 is stored under "GarageModel3", so moving an item in the catalog would hand its
    // purchase to whatever takes its place.
    return ShelfName(shelf) + std::to_string(index);
}

const std::vector<GarageCatalog::Item>& Garage::Items(const GarageCatalog& catalog, GarageShelf shelf) {
    return shelf == GarageShelf::Models ? catalog.models : catalog.paints;
}

bool Garage::Owns(const GarageCatalog& catalog, GarageShelf shelf, int32_t index) {
    if (!InList(catalog, shelf, index)) return false;
    // Free items need no stored purchase, so Buy reports them as already owned.
    if (Items(catalog, shelf)[static_cast<size_t>(index)].price <= 0) return true;
    return engine::Prefs::GetInt(OwnedKey(shelf, index), 0) == 1;
}

int32_t Garage::Chosen(const GarageCatalog& catalog, GarageShelf shelf) {
    const int32_t chosen = engine::Prefs::GetInt(ChosenKey(shelf), 0);
    return Owns(catalog, shelf, chosen) ? chosen : 0;
}

PurchaseResult Garage::Buy(CurrencyManager& currencies, const GarageCatalog& catalog, GarageShelf shelf,
                           int32_t index) {
    if (!InList(catalog, shelf, index)) return PurchaseResult::NoSuchItem;
    if (Owns(catalog, shelf, index)) return PurchaseResult::AlreadyOwned;
    const GarageCatalog::Item& item = Items(catalog, shelf)[static_cast<size_t>(index)];
    Currencies::Currency& currency = currencies.At(item.currencyId);
    if (currency.currencyAmount < item.price) return PurchaseResult::TooFew;
    // Past the checks above, the price is over 0 and at most the balance, so the result cannot be
    // negative: 500 less 300 leaves 200.
    const int32_t balance = engine::Mathf::SubtractSaturated(currency.currencyAmount, item.price);
    engine::Prefs::SetInts({{Vellox::PrefKeys::CurrencyKey(item.currencyId), balance},
                            {OwnedKey(shelf, index), 1},
                            {ChosenKey(shelf), index}});
    // Set after the store call, so an exception there leaves the balance in memory as it was. No
    // CurrencySpent is raised, since its listener would subtract the price again.
    currency.currencyAmount = balance;
    return PurchaseResult::Bought;
}

bool Garage::Choose(const GarageCatalog& catalog, GarageShelf shelf, int32_t index) {
    if (!Owns(catalog, shelf, index)) return false;
    engine::Prefs::SetInt(ChosenKey(shelf), index);
    return true;
}

}  // namespace Vorn::Managers
