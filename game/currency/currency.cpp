/*
 * Keeps one currency's balance in memory and writes it to the prefs after each change. Describe
 * reads the designer's values first; Initialize then sets the id that selects the stored key, so
 * it must come before Earn or Spend.
 */
#include "game/currency/currency.h"

#include "engine/assets/asset_fields.h"
#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/services/pref_keys.h"

namespace Vorn::Managers::Currencies {

using Events::EventManager;

void Currency::Initialize(int32_t cId) {
    currencyId = cId;
    if (resetOnLevelChange) {
        // Its stored key is never read: the designer's start value holds until the first level load.
        EventManager& bus = MainManager::Instance()->EventManager();
        // Stays registered past the level's end, so the balance returns to zero at each level
        // load.
        bus.Register(::EventTypes::LevelLoaded, EventManager::SimpleCallback(this, &Currency::Reset),
                      false);
        return;
    }
    // The stored balance replaces the amount that Describe read from the asset.
    currencyAmount = engine::Prefs::GetInt(Vellox::PrefKeys::CurrencyKey(currencyId),
                                           Vellox::PrefKeys::kCurrencyDefault);
}

void Currency::Earn(int32_t earningsAmount) {
    currencyAmount = engine::Mathf::AddSaturated(currencyAmount, earningsAmount);
    SetPlayerPref();
}

void Currency::Spend(int32_t spentAmount) {
    // Saturates at the integer limits but does not stop at zero, so callers must check that the
    // balance covers the price.
    currencyAmount = engine::Mathf::SubtractSaturated(currencyAmount, spentAmount);
    SetPlayerPref();
}

void Currency::SetPlayerPref() {
    engine::Prefs::SetInt(Vellox::PrefKeys::CurrencyKey(currencyId), currencyAmount);
}

void Currency::Reset(Events::EventArgs*) {
    engine::Prefs::SetInt(Vellox::PrefKeys::CurrencyKey(currencyId), 0);
    currencyAmount = 0;
}

void Currency::Describe(engine::AssetFields& f) {
    // An asset without the key keeps its current image; a name that matches no sprite is an error.
    if (f.Has("currencyImage")) {
        std::string icon;
        f.Field("currencyImage", icon);
        currencyImage = engine::BuiltinSprites::Find(icon);
        if (!currencyImage) {
            // Puts the key into the context while Fail runs, so the error points at this field.
            auto scope = f.Context().Key("currencyImage");
            f.Context().Fail("no built-in sprite named '" + icon + "'");
        }
    }
    f.Field("currencySign", currencySign);
    f.Field("currencyAmount", currencyAmount);
    f.Field("resetOnLevelChange", resetOnLevelChange);
}

}  // namespace Vorn::Managers::Currencies
