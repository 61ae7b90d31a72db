/*
 * Checks the preference facade, which keeps a cached value in each record and writes changes
 * through to the installed preference store. Initialize has to run after a store is installed: for
 * each record it loads the stored value or, where there is none, falls back to the default and
 * stores that. Later gets answer from the cache, while sets update both the cache and the store.
 * An ID finds its record by name, and the first match wins. The fixture installs an in-memory
 * store for each test, and some tests replace it with one on disk or remove it.
 */
#include "game/services/player_prefs_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "services_test_support.h"

namespace {

using ::testing::HasSubstr;
using Vorn::Managers::PlayerPrefsManager;
using Vorn::Managers::PrefFloatData;
using Vorn::Managers::PrefFloatID;
using Vorn::Managers::PrefIntData;
using Vorn::Managers::PrefIntID;
using Vorn::Managers::PrefStringData;
using Vorn::Managers::PrefStringID;

// This helper and the two after it fill in just the key and the default; the cached value is left
// as the record type sets it, until Initialize or a setter changes it.
PrefIntData Int(std::string name, int32_t def) {
    PrefIntData record;
    record.PrefName = std::move(name);
    record.DefaultValue = def;
    return record;
}
PrefFloatData Float(std::string name, float def) {
    PrefFloatData record;
    record.PrefName = std::move(name);
    record.DefaultValue = def;
    return record;
}
PrefStringData String(std::string name, std::string def) {
    PrefStringData record;
    record.PrefName = std::move(name);
    record.DefaultValue = std::move(def);
    return record;
}

class PlayerPrefsManagerTest : public ::testing::Test {
protected:
    // The store is global state, so each test gets an empty one and the destructor removes it.
    // Without that, keys written by one test would count as stored values in the next.
    PlayerPrefsManagerTest() { engine::Prefs::Install(engine::PreferenceStore::OpenInMemory()); }
    ~PlayerPrefsManagerTest() override { engine::Prefs::Uninstall(); }

    // The one record of each ID, and another key of each type.
    static std::unique_ptr<PlayerPrefsManager> MakeFacade() {
        auto facade = std::make_unique<PlayerPrefsManager>();
        // In each list the first record carries the name of an enumerator. The second is reached
        // in these tests through the list or straight from the store.
        facade->StringPrefs = {String("string1", "Rookie"), String("driverName", "")};
        facade->FloatPrefs = {Float("float1", 0.75f), Float("sensitivity", 1.0f)};
        facade->IntPrefs = {Int("int1", 3), Int("bestPlace", 7)};
        return facade;
    }
};

TEST_F(PlayerPrefsManagerTest, AFreshInstallWritesEveryDefault) {
    auto facade = MakeFacade();
    facade->Initialize();
    // The fallbacks passed here, "?" and -1, differ from the defaults, so a matching answer proves
    // that the key was really written.
    EXPECT_EQ(engine::Prefs::GetString("string1", "?"), "Rookie");
    // An empty default must be stored as well. The key is checked on its own, to tell a stored
    // empty text from a missing entry.
    EXPECT_TRUE(engine::Prefs::HasKey("driverName"));
    EXPECT_EQ(engine::Prefs::GetString("driverName", "?"), "");
    EXPECT_EQ(engine::Prefs::GetFloat("float1", -1.0f), 0.75f);
    EXPECT_EQ(engine::Prefs::GetFloat("sensitivity", -1.0f), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("int1", -1), 3);
    EXPECT_EQ(engine::Prefs::GetInt("bestPlace", -1), 7);
    EXPECT_EQ(facade->GetString(PrefStringID::string1), "Rookie");
    EXPECT_EQ(facade->GetFloat(PrefFloatID::float1), 0.75f);
    EXPECT_EQ(facade->GetInt(PrefIntID::int1), 3);
}

TEST_F(PlayerPrefsManagerTest, ALaterRunLoadsTheStoredValuesAndKeepsThem) {
    services_test::TempDir dir;
    // Replaces the fixture's in-memory store with one on disk, so that the values can be read back
    // by a second store.
    engine::Prefs::Install(engine::PreferenceStore::Open(dir.path()));
    {
        // The scope ends the first facade before the second run begins, so neither its cache nor
        // its place as the instance can carry over.
        auto firstRun = MakeFacade();
        firstRun->Initialize();
        firstRun->SetInt(PrefIntID::int1, 42);
        firstRun->SetFloat(PrefFloatID::float1, 0.1f);
        firstRun->SetString(PrefStringID::string1, "Veteran");
    }
    // Opening the directory anew stands for a restart: the values below can only have come from
    // what the first store saved.
    engine::Prefs::Install(engine::PreferenceStore::Open(dir.path()));

    auto secondRun = MakeFacade();
    secondRun->Initialize();
    EXPECT_EQ(secondRun->GetInt(PrefIntID::int1), 42);
    // An exact comparison on purpose: 0.1 has no exact binary form, so this holds only if saving
    // and loading keep every bit of the float.
    EXPECT_EQ(secondRun->GetFloat(PrefFloatID::float1), 0.1f);
    EXPECT_EQ(secondRun->GetString(PrefStringID::string1), "Veteran");
    EXPECT_EQ(engine::Prefs::GetInt("int1"), 42) << "loading writes the loaded value back unchanged";
    // This key was not set in the first run, so what comes back is the default of 7 that the first
    // Initialize stored.
    EXPECT_EQ(secondRun->IntPrefs[1].GetIntValue(), 7);
}

TEST_F(PlayerPrefsManagerTest, SetsWriteThroughAndGetsAnswerFromTheCache) {
    auto facade = MakeFacade();
    facade->Initialize();
    facade->SetFloat(PrefFloatID::float1, 2.5f);
    facade->SetInt(PrefIntID::int1, -9);
    facade->SetString(PrefStringID::string1, "Pro");
    EXPECT_EQ(engine::Prefs::GetFloat("float1"), 2.5f);
    EXPECT_EQ(engine::Prefs::GetInt("int1"), -9);
    EXPECT_EQ(engine::Prefs::GetString("string1"), "Pro");

    // A write that bypasses the facade is not seen through it.
    engine::Prefs::SetFloat("float1", 9.0f);
    engine::Prefs::SetInt("int1", 9);
    engine::Prefs::SetString("string1", "other");
    EXPECT_EQ(facade->GetFloat(PrefFloatID::float1), 2.5f);
    EXPECT_EQ(facade->GetInt(PrefIntID::int1), -9);
    EXPECT_EQ(facade->GetString(PrefStringID::string1), "Pro");
}

TEST_F(PlayerPrefsManagerTest, RecordsCacheAndWriteThroughOnTheirOwn) {
    // No facade is involved here: a record by itself updates its cached value and the store,
    // through Setval as well as SetInt.
    PrefIntData level = Int("int1", 0);
    level.Setval(5);
    EXPECT_EQ(level.val(), 5);
    EXPECT_EQ(engine::Prefs::GetInt("int1"), 5);
    level.SetInt(6);
    EXPECT_EQ(level.GetIntValue(), 6);
    EXPECT_EQ(engine::Prefs::GetInt("int1"), 6);

    PrefStringData name = String("string1", "");
    name.Setval("Ace");
    EXPECT_EQ(name.GetStringValue(), "Ace");
    // Hands the record its own cached text, so the setter must not damage the value while it is
    // still reading its argument.
    name.Setval(name.val());
    EXPECT_EQ(engine::Prefs::GetString("string1"), "Ace") << "setting a record to its own value";
}

TEST_F(PlayerPrefsManagerTest, OfTwoRecordsWithOneNameTheFirstWinsAndTheSecondLoadsItsValue) {
    PlayerPrefsManager facade;
    facade.IntPrefs = {Int("int1", 10), Int("int1", 20)};
    // The first record finds no key and stores its default of 10. The second then finds that key
    // and loads 10, so its own default of 20 is not used.
    facade.Initialize();
    EXPECT_EQ(engine::Prefs::GetInt("int1"), 10);
    EXPECT_EQ(facade.IntPrefs[1].GetIntValue(), 10);
    // The set stops at the first record with the name. The second keeps 10 in its cache although
    // the store now holds 30.
    facade.SetInt(PrefIntID::int1, 30);
    EXPECT_EQ(facade.IntPrefs[0].GetIntValue(), 30);
    EXPECT_EQ(facade.IntPrefs[1].GetIntValue(), 10);
}

TEST_F(PlayerPrefsManagerTest, TheFirstFacadeInitialisedStaysTheInstance) {
    EXPECT_EQ(PlayerPrefsManager::Instance(), nullptr);
    auto first = MakeFacade();
    auto second = MakeFacade();
    second->IntPrefs.clear();
    first->Initialize();
    second->Initialize();
    EXPECT_EQ(PlayerPrefsManager::Instance(), first.get());
    // The second facade is still alive here, yet it does not take over: the instance becomes null
    // when its holder is destroyed.
    first.reset();
    EXPECT_EQ(PlayerPrefsManager::Instance(), nullptr) << "a destroyed facade is no instance";
}

TEST_F(PlayerPrefsManagerTest, AnIdWithoutARecordWarnsGivesZeroAndWritesNothing) {
    PlayerPrefsManager facade;
    facade.IntPrefs = {Int("Int1", 4)};  // the match is case-sensitive
    facade.Initialize();
    // Capturing starts after Initialize, so the count below covers just the three gets and three
    // sets, with one warning for each call.
    engine::LogCapture log;

    EXPECT_EQ(facade.GetInt(PrefIntID::int1), 0);
    EXPECT_EQ(facade.GetFloat(PrefFloatID::float1), 0.0f);
    EXPECT_EQ(facade.GetString(PrefStringID::string1), "");
    facade.SetInt(PrefIntID::int1, 1);
    facade.SetFloat(PrefFloatID::float1, 1.0f);
    facade.SetString(PrefStringID::string1, "x");

    // The store does hold "Int1", written by Initialize, but a set without a matching record must
    // not create a key under the ID's name.
    EXPECT_FALSE(engine::Prefs::HasKey("int1"));
    EXPECT_FALSE(engine::Prefs::HasKey("float1"));
    EXPECT_FALSE(engine::Prefs::HasKey("string1"));
    EXPECT_EQ(facade.IntPrefs.size(), 1u) << "no record is made";
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_TRUE(log.Contains("PlayerPrefsManager.GetInt: no preference record named 'int1'",
                             engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("PlayerPrefsManager.SetString: no preference record named 'string1'",
                             engine::LogLevel::Warning));
}

TEST_F(PlayerPrefsManagerTest, AnIdOutsideTheEnumerationIsNamedByItsDigits) {
    PlayerPrefsManager facade;
    // The value 7 has no enumerator, so the lookup uses its digits as the name, and a record
    // called "7" is found. In the same way -8 looks for "-8", finds nothing and gives 0.
    facade.IntPrefs = {Int("7", 70)};
    facade.Initialize();
    EXPECT_EQ(facade.GetInt(static_cast<PrefIntID>(7)), 70);
    engine::LogCapture log;
    EXPECT_EQ(facade.GetInt(static_cast<PrefIntID>(-8)), 0);
    EXPECT_TRUE(log.Contains("named '-8'"));
}

TEST_F(PlayerPrefsManagerTest, AKeyHoldingAnotherTypeLoadsAsTheDefault) {
    // The key exists but holds text, so Initialize treats it like a missing one: it takes the
    // default of 3 and overwrites the text with that number.
    engine::Prefs::SetString("int1", "not a number");
    auto facade = MakeFacade();
    facade->Initialize();
    EXPECT_EQ(facade->GetInt(PrefIntID::int1), 3);
    EXPECT_EQ(engine::Prefs::GetInt("int1", -1), 3);
}

TEST_F(PlayerPrefsManagerTest, NeedsAnInstalledStore) {
    // Takes away the store that the fixture has installed. Building a facade needs none; it is
    // Initialize that reads and writes the store and therefore throws.
    engine::Prefs::Uninstall();
    auto facade = MakeFacade();
    EXPECT_THROW(facade->Initialize(), engine::InvalidOperationError);
}

class PlayerPrefsAssetTest : public PlayerPrefsManagerTest {
protected:
    services_test::TempDir dir;
};

TEST_F(PlayerPrefsAssetTest, ReadsTheDesignersRecordsFromTheirFile) {
    // The file sits below the database's root folder, and Load is given its path from there
    // without the extension. The "coins" record leaves out its default to show that it becomes 0.
    dir.Write("assets/resources/Managers/PlayerPrefs.json", R"({
        "$type": "PlayerPrefsManager",
        "StringPrefs": [{"PrefName": "string1", "DefaultValue": "Rookie"}],
        "FloatPrefs": [{"PrefName": "float1", "DefaultValue": 0.5, "_val": 0.25}],
        "IntPrefs": [{"PrefName": "int1", "DefaultValue": 2}, {"PrefName": "coins"}]
    })");
    engine::AssetDatabase database(dir.path() / "assets");
    auto& facade = database.Load<PlayerPrefsManager>("resources/Managers/PlayerPrefs");
    ASSERT_EQ(facade.IntPrefs.size(), 2u);
    EXPECT_EQ(facade.IntPrefs[1].PrefName, "coins");
    EXPECT_EQ(facade.IntPrefs[1].DefaultValue, 0);
    // The file's "_val" of 0.25 fills the cache when the asset is read. Initialize then replaces
    // it with the default of 0.5, because the store has no such key yet.
    EXPECT_EQ(facade.GetFloat(PrefFloatID::float1), 0.25f) << "before loading, the file's cached value";

    facade.Initialize();
    EXPECT_EQ(facade.GetString(PrefStringID::string1), "Rookie");
    EXPECT_EQ(facade.GetFloat(PrefFloatID::float1), 0.5f);
    EXPECT_EQ(engine::Prefs::GetInt("coins", -1), 0);
}

TEST_F(PlayerPrefsAssetTest, ARecordWithoutAKeyNameIsRefused) {
    dir.Write("assets/prefs.json", R"({"$type": "PlayerPrefsManager", "IntPrefs": [{"DefaultValue": 2}]})");
    engine::AssetDatabase database(dir.path() / "assets");
    // The message matters here, not just the type, so the error is caught by hand. If Load
    // succeeds, FAIL ends the test; another type of exception is not caught here and fails it too.
    try {
        database.Load<PlayerPrefsManager>("prefs");
        FAIL() << "no error";
    } catch (const engine::ArgumentError& e) {
        // The message has to name the place in the file as well as the missing field, so that a
        // designer can find the faulty record: index 0 of IntPrefs.
        EXPECT_THAT(e.what(), HasSubstr("$.IntPrefs[0]"));
        EXPECT_THAT(e.what(), HasSubstr("PrefName"));
    }
}

}  // namespace
