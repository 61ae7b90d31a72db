/*
 * Checks how balances are read at start, changed by events and written to the preference store.
 * Earnings, spendings and level loads are sent over the registry's bus, and each test compares the
 * balance in memory with the value under the key "Currency" plus the id. Stored values have to be
 * set before Initialize, since that is when they are read. The last tests restart the game on one
 * folder and load currency lists from asset files.
 */
#include "game/currency/currency_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "currency_test_support.h"
#include "engine/core/errors.h"
#include "engine/ui/sprites/builtin_sprites.h"

namespace currency_test {
namespace {

// Currency 0 persists, currency 1 counts per level; both carry designer start values.
class CurrencyManagerTest : public ::testing::Test {
protected:
    // The start values 50 and 7 are neither 0 nor equal, so a test can tell a kept start value
    // from a balance that was read or reset.
    CurrencyManagerTest() {
        manager.currencies = {MakeCurrency(50, false), MakeCurrency(7, true)};
    }
    // The fallback of -999 is a balance no test here produces, so a missing key cannot pass for a
    // stored 0.
    int32_t Stored(const char* key) { return engine::Prefs::GetInt(key, -999); }
    int32_t Balance(int32_t id) { return manager.currencies[static_cast<size_t>(id)].currencyAmount; }

    RegistryWorld world;
    CurrencyManager manager;
};

TEST_F(CurrencyManagerTest, AFirstStartGivesEveryPersistentCurrencyZeroWhateverItsStartValue) {
    manager.Initialize();
    // With no key in the store the balance becomes 0, and the designer's 50 is dropped.
    EXPECT_EQ(Balance(0), 0);
    EXPECT_EQ(Balance(1), 7) << "a resetting currency keeps its start value until the first level load";
    // Ids come from the position in the list; MakeCurrency does not set them.
    EXPECT_EQ(manager.currencies[0].CurrencyId(), 0);
    EXPECT_EQ(manager.currencies[1].CurrencyId(), 1);
    EXPECT_FALSE(engine::Prefs::HasKey("Currency0")) << "reading a balance writes nothing";
}

TEST_F(CurrencyManagerTest, EarningsAddToTheStoredBalanceAndAreWrittenThroughAtOnce) {
    engine::Prefs::SetInt("Currency0", 10);
    manager.Initialize();
    world.Earn(0, 5);
    EXPECT_EQ(Stored("Currency0"), 15);
    world.Earn(0, 5);
    EXPECT_EQ(Balance(0), 20);
    EXPECT_EQ(Stored("Currency0"), 20);
}

TEST_F(CurrencyManagerTest, SpendingHasNoFloorAndTouchesOnlyItsCurrency) {
    engine::Prefs::SetInt("Currency0", 10);
    manager.Initialize();
    world.Spend(0, 25);
    // 10 - 25 gives -15, which is kept in memory and in the store instead of being cut off at 0.
    EXPECT_EQ(Balance(0), -15);
    EXPECT_EQ(Stored("Currency0"), -15);
    EXPECT_EQ(Balance(1), 7);
    EXPECT_FALSE(engine::Prefs::HasKey("Currency1"));
}

TEST_F(CurrencyManagerTest, BalancesStopAtTheInt32LimitsInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    engine::Prefs::SetInt("Currency0", kMax - 2);
    manager.Initialize();
    // Only 2 units are left below the limit, so adding 5 would overflow. The balance has to stop
    // at the maximum.
    world.Earn(0, 5);
    EXPECT_EQ(Stored("Currency0"), kMax);
    world.Earn(0, kMax);
    EXPECT_EQ(Balance(0), kMax);
    // Taking away -10 is an addition, so the upper limit must hold on the spending path as well.
    world.Spend(0, -10);
    EXPECT_EQ(Balance(0), kMax) << "spending a negative amount is earning";
    world.Spend(0, kMax);
    EXPECT_EQ(Balance(0), 0);
    // The first of these spendings goes from 0 to -kMax, one above the lowest int32 value. The
    // second would pass that value and must stop at it.
    world.Spend(0, kMax);
    world.Spend(0, kMax);
    EXPECT_EQ(Stored("Currency0"), kMin);
}

TEST_F(CurrencyManagerTest, AResettingCurrencyCountsDuringALevelAndStartsFromZeroAtEveryLoad) {
    // A leftover from an earlier run. If Initialize read it, the balance below would be 400
    // instead of the start value 7.
    engine::Prefs::SetInt("Currency1", 400);
    manager.Initialize();
    EXPECT_EQ(Balance(1), 7) << "its stored key from an earlier run is never read";
    world.LevelLoaded();
    EXPECT_EQ(Balance(1), 0);
    EXPECT_EQ(Stored("Currency1"), 0);
    // 3 + 4 gives 7, written after each earning; the next load must bring both the balance and the
    // stored value back to 0.
    world.Earn(1, 3);
    world.Earn(1, 4);
    EXPECT_EQ(Stored("Currency1"), 7);
    world.LevelLoaded();  // a restart of the same level loads it again
    EXPECT_EQ(Balance(1), 0);
    EXPECT_EQ(Stored("Currency1"), 0);
    EXPECT_EQ(Balance(0), 0) << "a level load leaves persistent balances alone";
}

TEST_F(CurrencyManagerTest, ARecordForACurrencyOutsideTheListFailsWithAnIndexError) {
    manager.Initialize();
    // The list has two entries, so 2 is the first id past the end and -1 lies before the start.
    // The error leaves the bus and reaches whoever raised the event.
    EXPECT_THROW(world.Earn(2, 1), engine::IndexError);
    EXPECT_THROW(world.Spend(-1, 1), engine::IndexError);
    EXPECT_EQ(Balance(0), 0);
}

TEST_F(CurrencyManagerTest, ACurrencyEventWithoutItsRecordFailsAndChangesNothing) {
    manager.Initialize();
    // An argument object of another event kind and a null pointer fail with different errors, and
    // both must do so before a balance or a key is touched.
    Vorn::Managers::Events::IntArgs wrongKind(5);
    EXPECT_THROW(world.Bus().InvokeEvent(EventTypes::CurrencyEarned, &wrongKind), engine::ArgumentError);
    EXPECT_THROW(world.Bus().InvokeEvent(EventTypes::CurrencySpent, nullptr), engine::NullReferenceError);
    EXPECT_EQ(Balance(0), 0);
    EXPECT_FALSE(engine::Prefs::HasKey("Currency0"));
}

// The balance read at boot is the one a previous run left in the store on disk.
TEST(CurrencyPersistenceTest, ABalanceSurvivesARestartOfTheGame) {
    TempDir temp;
    const auto& folder = temp.path();
    {
        // The inner scope ends the first run: its destructor uninstalls the store before the
        // second run opens the same folder.
        RegistryWorld first(engine::PreferenceStore::Open(folder));
        CurrencyManager manager;
        manager.currencies = {MakeCurrency(0, false)};
        manager.Initialize();
        first.Earn(0, 42);
        first.Earn(0, 8);
    }
    {
        RegistryWorld second(engine::PreferenceStore::Open(folder));
        CurrencyManager manager;
        manager.currencies = {MakeCurrency(0, false)};
        manager.Initialize();
        // 42 + 8 = 50 can come only from the store, since the second manager starts with a
        // currency of amount 0.
        EXPECT_EQ(manager.currencies[0].currencyAmount, 50) << "both earnings were kept";
    }
}

TEST(CurrencyAssetTest, TheGamesCurrenciesAreCoinsAndDiamondsThatBothLastAcrossLevels) {
    // Not a bystander: its constructor installs the asset database that Assets::Load reads from.
    RegistryWorld world;
    auto& manager = engine::Assets::Load<CurrencyManager>("managers/CurrencyManager");
    ASSERT_EQ(manager.currencies.size(), 2u);
    EXPECT_FALSE(manager.currencies[0].resetOnLevelChange);
    EXPECT_EQ(manager.currencies[0].currencyImage, engine::BuiltinSprites::Get("coin"));
    // Diamonds unlock garage items: they are kept like coins.
    EXPECT_FALSE(manager.currencies[1].resetOnLevelChange);
    EXPECT_EQ(manager.currencies[1].currencyImage, engine::BuiltinSprites::Get("diamond"));
    EXPECT_NE(manager.racePayouts, nullptr);
    EXPECT_NE(manager.garage, nullptr);
}

TEST(CurrencyAssetTest, AnUnknownIconIsAContentErrorNamingTheCurrency) {
    TempDir temp;
    const auto& root = temp.path();
    std::filesystem::create_directories(root / "managers");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the database reads it.
    std::ofstream(root / "managers" / "CurrencyManager.json")
        << R"({"$type": "CurrencyManager", "currencies": [{"currencyImage": "ruby"}]})";
    engine::AssetDatabase database(root);
    // A try block instead of EXPECT_THROW, because the message has to be checked: it must name
    // both the bad icon and the list it was found in.
    try {
        database.Load<CurrencyManager>("managers/CurrencyManager");
        ADD_FAILURE() << "an unknown icon was accepted";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("ruby"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("currencies"));
    }
}

}  // namespace
}  // namespace currency_test
