// Buying and choosing in the garage, against the real catalogue and a store file: a purchase is one
// transaction (the balance, the item owned and chosen together), and one the balance does not afford
// leaves everything as it was, on disk too.
#include "game/currency/garage.h"

#include <gtest/gtest.h>

#include <string>

#include "currency_test_support.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/currency/garage_catalog.h"

namespace {

using currency_test::TempDir;
using Vorn::Managers::Garage;
using Vorn::Managers::GarageCatalog;
using Vorn::Managers::GarageShelf;
using Vorn::Managers::PurchaseResult;

// Each test runs on a real store in a temporary folder, so a result can be checked twice: in the
// live managers, and in a second store opened on the same folder. The catalogue is held const,
// because buying and choosing change the balance and the store and leave the catalogue as it is.
class GarageTest : public ::testing::Test {
protected:
    // The currencies are initialised in the body, once the world has been given the store and both
    // assets are loaded.
    GarageTest()
        : world(engine::PreferenceStore::Open(folder.path())),
          currencies(engine::Assets::Load<currency_test::CurrencyManager>("managers/CurrencyManager")),
          catalog(engine::Assets::Load<GarageCatalog>("managers/Garage")) {
        currencies.Initialize();
    }
    // Sets the amount in memory and then writes it out. Both halves matter: Buy works on the live
    // currency, while the disk checks read the stored Currency0 and would miss an amount set in
    // memory alone.
    void SetBalance(int id, int amount) {
        currencies.At(id).currencyAmount = amount;
        currencies.At(id).SetPlayerPref();
    }
    // The store as the next start of the game reads it.
    std::unique_ptr<engine::PreferenceStore> OnDisk() const {
        // Opens a fresh store on the folder while the game's own store is still open, so it shows
        // what has been written out and not what the running managers hold.
        return engine::PreferenceStore::Open(folder.path());
    }

    // Declared first because members are built in declaration order and the world's initialiser
    // already needs the folder's path.
    TempDir folder;
    currency_test::RegistryWorld world;
    currency_test::CurrencyManager& currencies;
    const GarageCatalog& catalog;
};

TEST_F(GarageTest, TheCatalogueHoldsTheThreeShellsAndSeveralPaintsWithTheFirstOfEachFree) {
    ASSERT_EQ(catalog.models.size(), 3u);
    ASSERT_GE(catalog.paints.size(), 3u);
    for (GarageShelf shelf : {GarageShelf::Models, GarageShelf::Paints}) {
        EXPECT_TRUE(Garage::Owns(catalog, shelf, 0));
        EXPECT_EQ(Garage::Chosen(catalog, shelf), 0);
        // Index 1 stands for the items that must be paid for: on a new store it is not owned,
        // which the purchase tests rely on.
        EXPECT_FALSE(Garage::Owns(catalog, shelf, 1));
    }
    bool coins = false, diamonds = false;
    for (const auto* shelf : {&catalog.models, &catalog.paints}) {
        for (const auto& item : *shelf) {
            // The price test leaves the free items out, so each flag needs at least one item that
            // really costs that currency, on either shelf.
            coins |= item.price > 0 && item.currencyId == 0;
            diamonds |= item.price > 0 && item.currencyId == 1;
        }
    }
    EXPECT_TRUE(coins) << "coins buy";
    EXPECT_TRUE(diamonds) << "diamonds unlock";
}

TEST_F(GarageTest, APurchaseWithTooFewCoinsIsRefusedAndChangesNothing) {
    const GarageCatalog::Item& muscle = catalog.models[1];
    ASSERT_EQ(muscle.currencyId, 0);
    // One below the price is the nearest balance that must still be refused.
    SetBalance(0, muscle.price - 1);
    EXPECT_EQ(Garage::Buy(currencies, catalog, GarageShelf::Models, 1), PurchaseResult::TooFew);
    EXPECT_EQ(currencies.At(0).currencyAmount, muscle.price - 1);
    EXPECT_FALSE(Garage::Owns(catalog, GarageShelf::Models, 1));
    EXPECT_FALSE(Garage::Choose(catalog, GarageShelf::Models, 1)) << "what is not owned cannot be chosen";
    EXPECT_EQ(Garage::Chosen(catalog, GarageShelf::Models), 0);
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt("Currency0"), muscle.price - 1);
    // The keys must be absent, not merely zero: a refused purchase writes nothing about the item.
    EXPECT_FALSE(disk->HasKey(Garage::OwnedKey(GarageShelf::Models, 1)));
    EXPECT_FALSE(disk->HasKey(Garage::ChosenKey(GarageShelf::Models)));
}

TEST_F(GarageTest, APurchasePaysItsPriceOwnsAndChoosesTheItemAllInOneWrite) {
    struct Case {
        GarageShelf shelf;
        int index;
    };
    // The cases run in order on one balance, so the 5000 and 50 set below must cover all four
    // prices together. The last paint is found from the catalogue's size: with three paints it
    // would be index 2.
    const Case cases[] = {{GarageShelf::Models, 1},
                          {GarageShelf::Models, 2},
                          {GarageShelf::Paints, 1},
                          {GarageShelf::Paints, static_cast<int>(catalog.paints.size()) - 1}};
    SetBalance(0, 5000);
    SetBalance(1, 50);
    for (const Case& c : cases) {
        const GarageCatalog::Item& item = Garage::Items(catalog, c.shelf)[size_t(c.index)];
        // Read from the currency the item is priced in, since that may differ from case to case.
        const int before = currencies.At(item.currencyId).currencyAmount;
        EXPECT_EQ(Garage::Buy(currencies, catalog, c.shelf, c.index), PurchaseResult::Bought) << item.name;
        EXPECT_EQ(currencies.At(item.currencyId).currencyAmount, before - item.price) << item.name;
        EXPECT_EQ(Garage::Chosen(catalog, c.shelf), c.index) << item.name;
        auto disk = OnDisk();
        EXPECT_EQ(disk->GetInt("Currency" + std::to_string(item.currencyId)), before - item.price)
            << item.name;
        EXPECT_EQ(disk->GetInt(Garage::OwnedKey(c.shelf, c.index)), 1) << item.name;
        EXPECT_EQ(disk->GetInt(Garage::ChosenKey(c.shelf)), c.index) << item.name;

        // Buying again must report the item as owned and take nothing, so the balance stays one
        // price below where this case began.
        EXPECT_EQ(Garage::Buy(currencies, catalog, c.shelf, c.index), PurchaseResult::AlreadyOwned);
        EXPECT_EQ(currencies.At(item.currencyId).currencyAmount, before - item.price) << "bought once";
    }
    // Owned items are chosen again for nothing.
    EXPECT_TRUE(Garage::Choose(catalog, GarageShelf::Models, 0));
    EXPECT_EQ(Garage::Chosen(catalog, GarageShelf::Models), 0);
    EXPECT_TRUE(Garage::Choose(catalog, GarageShelf::Models, 1));
    // Seven lies past the three models, so the index is answered with a result of its own instead
    // of reaching an item.
    EXPECT_EQ(Garage::Buy(currencies, catalog, GarageShelf::Models, 7), PurchaseResult::NoSuchItem);
}

TEST_F(GarageTest, AStoredChoiceThatIsNotOwnedOrNotInTheCatalogueReadsAsTheFirstItem) {
    for (int stored : {1, 99, -3}) {
        // Written straight to the store because Choose would refuse an item that is not owned. Of
        // the three values, 1 is in the catalogue but not bought, 99 is past its end and -3 is
        // below its start.
        engine::Prefs::SetInt(Garage::ChosenKey(GarageShelf::Paints), stored);
        EXPECT_EQ(Garage::Chosen(catalog, GarageShelf::Paints), 0) << stored;
    }
}

}  // namespace
