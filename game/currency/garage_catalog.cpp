/*
 * Maps the catalog's members to named asset fields: both lists and each item's name are declared
 * required, while the remaining item fields have defaults in the header.
 */
#include "game/currency/garage_catalog.h"

#include "engine/assets/asset_fields.h"
#include "engine/assets/math_field_types.h"

namespace Vorn::Managers {

void GarageCatalog::Item::Describe(engine::AssetFields& f) {
    f.Required("name", name);
    f.Field("price", price);
    f.Field("currencyId", currencyId);
    f.Field("color", color);
}

void GarageCatalog::Describe(engine::AssetFields& f) {
    f.Required("models", models);
    f.Required("paints", paints);
}

}  // namespace Vorn::Managers
