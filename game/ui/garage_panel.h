#pragma once
// GaragePanel: reached from the chapter map, it sells and chooses the player's car model and paint.
// Each row is one item of the garage catalogue: its name and its state, which reads "IN USE", "OWNED"
// or its price; pressing a row chooses an owned item or buys one the balance affords (a purchase is
// one transaction of the store, see Garage). A purchase the balance does not afford changes nothing and
// says so. The choice drives the next race.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/currency/garage.h"
#include "game/ui/panel_manager.h"

namespace Vorn::Managers::Menu {

class GaragePanel;

class GarageRow : public engine::Behaviour {
public:
    engine::Ref<GaragePanel> panel;
    GarageShelf shelf = GarageShelf::Models;
    int32_t index = 0;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> State;

    // The row's button.
    void OnPress();
};

class GaragePanel : public PanelManager {
public:
    GarageCatalog* catalog = nullptr;
    std::vector<engine::Ref<GarageRow>> rows;
    // What the last press did ("Not enough coins", "Muscle is yours").
    engine::Ref<engine::Text> status;
    // The names of the currencies in their prices and messages, by currency id.
    std::vector<std::string> currencyNames{"coins", "diamonds"};

    void Open();
    void Close();
    // Chooses or buys; the result of a purchase (AlreadyOwned for a choice).
    PurchaseResult Press(GarageShelf shelf, int32_t index);
    // Rewrites every row's state.
    void Refresh();

private:
    std::string CurrencyName(int32_t currencyId) const;
};

}  // namespace Vorn::Managers::Menu
