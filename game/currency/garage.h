#pragma once
// Garage: owning and choosing the player's car model and paint, kept in the preference store.
//
//   "GarageModel" / "GaragePaint"           int  the chosen item's index     absent: 0
//   "GarageModel<i>" / "GaragePaint<i>"     int  1 once item i is bought       absent: not bought
//
// A purchase is one transaction of the store: the lower balance, the item owned and chosen, all
// together or none. The chosen car is read when the player's car is built, so it drives the next race.
#include <cstdint>
#include <string>

#include "game/currency/garage_catalog.h"

namespace Vorn::Managers {

class CurrencyManager;

enum class GarageShelf : int32_t { Models = 0, Paints = 1 };

enum class PurchaseResult : int32_t {
    Bought,
    AlreadyOwned,
    // The balance is below the price: nothing changed.
    TooFew,
    NoSuchItem,
};

class Garage {
public:
    static std::string ChosenKey(GarageShelf shelf);
    static std::string OwnedKey(GarageShelf shelf, int32_t index);

    static const std::vector<GarageCatalog::Item>& Items(const GarageCatalog& catalog, GarageShelf shelf);
    static bool Owns(const GarageCatalog& catalog, GarageShelf shelf, int32_t index);
    // The chosen item; the first one when the stored choice is missing, not owned or out of the list.
    static int32_t Chosen(const GarageCatalog& catalog, GarageShelf shelf);

    // Buys (and chooses) an item with its currency.
    static PurchaseResult Buy(CurrencyManager& currencies, const GarageCatalog& catalog, GarageShelf shelf,
                              int32_t index);
    // Chooses an owned item; false (and nothing changed) for one not owned.
    static bool Choose(const GarageCatalog& catalog, GarageShelf shelf, int32_t index);
};

}  // namespace Vorn::Managers
