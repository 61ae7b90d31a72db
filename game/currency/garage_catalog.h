#pragma once
// GarageCatalog: what the garage sells, as the designers set it (assets/managers/Garage.json): the car
// models (the three shells of the player's car, in their order) and the paints of its body. Each item
// has a price in one currency; an item priced 0 is the player's from the start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/math/color.h"

namespace Vorn::Managers {

class GarageCatalog : public engine::DataAsset {
    VELLOX_DATA_ASSET(GarageCatalog)
public:
    struct Item {
        std::string name;
        int32_t price = 0;
        // The currency the price is paid in (0 coins, 1 diamonds).
        int32_t currencyId = 0;
        // Paints only: the body colour.
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

        void Describe(engine::AssetFields& f);
    };

    std::vector<Item> models;
    std::vector<Item> paints;

    void Describe(engine::AssetFields& f) override;
};

}  // namespace Vorn::Managers
