/*
 * Runs the garage screen over a catalogue: a row hands its shelf and index to Press, which chooses
 * an owned item or tries to buy it, and Refresh then rewrites the rows. The panel keeps no copy of
 * what is owned or in use; Refresh asks Garage each time, so it has to follow any change made
 * here.
 */
#include "game/ui/garage_panel.h"

#include "engine/core/errors.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_drop_manager.h"
#include "game/currency/currency_manager.h"

namespace Vorn::Managers::Menu {

namespace {
const GarageCatalog& Catalog(const GarageCatalog* catalog) {
    if (!catalog) throw engine::NullReferenceError("the garage has no catalogue");
    return *catalog;
}
}  // namespace

void GarageRow::OnPress() { panel.Checked().Press(shelf, index); }

void GaragePanel::Open() {
    // The old message is cleared and the rows are filled before the panel appears, so that it does
    // not come up with stale text.
    if (status) status->SetText("");
    Refresh();
    Appear(nullptr);
}

void GaragePanel::Close() { Disappear(); }

std::string GaragePanel::CurrencyName(int32_t currencyId) const {
    if (currencyId >= 0 && static_cast<size_t>(currencyId) < currencyNames.size())
        return currencyNames[static_cast<size_t>(currencyId)];
    // Fallback for an id without a name: with two names, id 3 reads "currency 3".
    return "currency " + std::to_string(currencyId);
}

PurchaseResult GaragePanel::Press(GarageShelf shelf, int32_t index) {
    const GarageCatalog& items = Catalog(catalog);
    std::string message;
    // Remains the answer when the item is owned already: it is then chosen and no purchase is
    // tried.
    PurchaseResult result = PurchaseResult::AlreadyOwned;
    if (Garage::Owns(items, shelf, index)) {
        Garage::Choose(items, shelf, index);
    } else {
        CurrencyManager* currencies = MainManager::Instance()->CurrencyManager();
        if (!currencies) throw engine::NullReferenceError("the registry has no currency manager");
        result = Garage::Buy(*currencies, items, shelf, index);
        // Has to come before the lookup below, because with NoSuchItem the index may lie outside
        // the shelf.
        if (result != PurchaseResult::NoSuchItem) {
            const GarageCatalog::Item& item = Garage::Items(items, shelf)[static_cast<size_t>(index)];
            if (result == PurchaseResult::Bought) {
                message = item.name + " is yours";
                CurrencyDropManager::ShowBalance(item.currencyId, true);
            } else if (result == PurchaseResult::TooFew) {
                message = "Not enough " + CurrencyName(item.currencyId);
            }
        }
    }
    // Also written when empty, which wipes the message of an earlier press, for example after
    // choosing an owned item.
    if (status) status->SetText(message);
    Refresh();
    return result;
}

void GaragePanel::Refresh() {
    const GarageCatalog& items = Catalog(catalog);
    for (const engine::Ref<GarageRow>& ref : rows) {
        GarageRow& row = ref.Checked();
        const auto& shelf = Garage::Items(items, row.shelf);
        // A row whose index has no item keeps the texts it had: on a shelf of 3, index 3 is
        // skipped.
        if (row.index < 0 || static_cast<size_t>(row.index) >= shelf.size()) continue;
        const GarageCatalog::Item& item = shelf[static_cast<size_t>(row.index)];
        row.Name.Checked().SetText(item.name);
        std::string state;
        // In use is tested before owned, or a chosen item that is also owned would read OWNED. An
        // item that is neither shows its price, such as "500 Coins" for a price of 500 in a
        // currency named Coins.
        if (Garage::Chosen(items, row.shelf) == row.index) {
            state = "IN USE";
        } else if (Garage::Owns(items, row.shelf, row.index)) {
            state = "OWNED";
        } else {
            state = std::to_string(item.price) + " " + CurrencyName(item.currencyId);
        }
        row.State.Checked().SetText(state);
    }
}

}  // namespace Vorn::Managers::Menu
