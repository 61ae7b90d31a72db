/*
 * Checks the balance text that the game panel shows for each currency, from boot through earnings,
 * spendings and a level load. Changes are raised as events carrying CurrencyArgs, and the result
 * is read from the display with that currency's index. The template, the stored balance and the
 * currency list must be ready before the currency manager is initialised, and that has to happen
 * before the menu's own start.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "game/content/content.h"
#include "game/core/asset_manager.h"
#include "game/currency/currency_ui.h"
#include "game/events/event_args.h"
#include "game/services/pref_keys.h"
#include "menu_rig.h"

namespace {

using ui_test::MenuTest;
using Vorn::Managers::Currencies::Currency;
using Vorn::Managers::Events::CurrencyArgs;
using Vorn::Managers::Menu::CurrencyUI;

Currency Make(const char* icon, const char* sign, int32_t start, bool resetOnLevelChange) {
    Currency currency;
    currency.currencyImage = engine::BuiltinSprites::Get(icon);
    currency.currencySign = sign;
    currency.currencyAmount = start;
    currency.resetOnLevelChange = resetOnLevelChange;
    return currency;
}

// The menu booted the way the registry boots it: the currencies first, so that their listeners run
// before the game panel's, over a stored coin balance and a diamond count that resets every level.
class GamePanelCurrencyTest : public MenuTest {
protected:
    GamePanelCurrencyTest() {
        game::content::RegisterCurrencyTemplates();
        // Get looks the template up by name, so it must be registered first.
        assets.templateData.push_back({"CurrencyUI", engine::Templates::Get("CurrencyUI")});
        assets.Initialize();
        Registry().assetManager = &assets;
        // The stored 250 takes precedence over the coin's start amount of 0. The diamond gets no
        // stored balance here and shows its start amount of 7.
        engine::Prefs::SetInt(Vellox::PrefKeys::CurrencyKey(0), 250);
        currencyManager.currencies = {Make("coin", "$", 0, false), Make("diamond", "", 7, true)};
        currencyManager.Initialize();
        menu->Initialize();
    }
    // The registry points at a member of this fixture, which is destroyed before the MenuTest
    // base. Clearing the pointer keeps the base teardown from reaching a dead object.
    ~GamePanelCurrencyTest() override { Registry().assetManager = nullptr; }

    std::string Shown(int32_t id) const { return game->Display(id).currencyAmountText->text(); }
    void Change(EventTypes type, int32_t id, int32_t amount, bool incrementally) {
        // The arguments live on the stack for this one call, so a listener must not keep the
        // pointer.
        CurrencyArgs args(id, amount, incrementally);
        Raise(type, &args);
    }

    Vorn::Managers::AssetManager assets;
};

TEST_F(GamePanelCurrencyTest, BootMakesOneDisplayPerCurrencyInIndexOrderUnderTheParent) {
    ASSERT_EQ(game->currencyPanels.size(), 2u);
    for (int32_t id = 0; id < 2; ++id) {
        const CurrencyUI& display = game->Display(id);
        EXPECT_EQ(display.transform().parent(), game->currencyParent.Get());
        EXPECT_EQ(display.currencyImage->sprite(), currencyManager.currencies[id].currencyImage);
    }
    EXPECT_EQ(Shown(0), "250$");
    EXPECT_EQ(Shown(1), "7");
    // With two currencies the valid ids are 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(game->Display(2), engine::IndexError);
    // One below the other, not on top of each other.
    engine::ScreenRect first = game->Display(0).GetComponent<engine::RectTransform>()->GetScreenRect();
    engine::ScreenRect second = game->Display(1).GetComponent<engine::RectTransform>()->GetScreenRect();
    // Screen y grows upwards: the top edge of the second display must not be above the bottom edge
    // of the first.
    EXPECT_LE(second.y + second.height, first.y);
}

TEST_F(GamePanelCurrencyTest, EarningsAndSpendingsShowTheChangedBalanceAtOnce) {
    Change(EventTypes::CurrencyEarned, 0, 50, false);
    EXPECT_EQ(Shown(0), "300$");
    // Spending is passed as a positive amount and subtracted: 7 - 3 = 4. The coin display must
    // stay at 300.
    Change(EventTypes::CurrencySpent, 1, 3, false);
    EXPECT_EQ(Shown(1), "4");
    EXPECT_EQ(Shown(0), "300$");
}

TEST_F(GamePanelCurrencyTest, AnIncrementalEarningCountsUpToTheBalance) {
    Change(EventTypes::CurrencyEarned, 0, 100, true);
    RunSeconds(0.15f);
    // stoi reads the leading digits and stops at the "$" sign. At 0.15 s the count must be
    // strictly between the old 250 and the new 350.
    const int shown = std::stoi(Shown(0));
    EXPECT_GT(shown, 250);
    EXPECT_LT(shown, 350);
    // By now 0.75 s have passed in total, and the text must have settled on the exact balance.
    RunSeconds(0.6f);
    EXPECT_EQ(Shown(0), "350$");
}

TEST_F(GamePanelCurrencyTest, ALevelLoadShowsABalanceResetAtOnce) {
    Vorn::Managers::Events::LevelLoadedArgs args(0, 5, false, false, true);
    Raise(EventTypes::LevelLoaded, &args);
    EXPECT_EQ(Shown(1), std::to_string(currencyManager.currencies[1].currencyAmount));
    // Without this check, a load that reset nothing would also pass the comparison above, with 7
    // on both sides.
    EXPECT_NE(currencyManager.currencies[1].currencyAmount, 7);
    EXPECT_EQ(Shown(0), "250$");
}

}  // namespace
