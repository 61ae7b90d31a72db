/*
 * Checks that remote configuration lookups answer with the caller's default and that shared
 * variables keep their values through a refresh. The first tests call a RemoteConfigManager
 * directly. The later ones use a fixture that sets up a registry with an event bus and loads
 * variables from JSON files in a temporary folder. The getter tests use variables that journal
 * their key instead, so the order and extent of a refresh can be read back as a list.
 */
#include "game/services/remote_config_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/services/remote_config_getter.h"
#include "game/services/scriptable_variable.h"
#include "services_test_support.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Managers::MainManager;
using Vorn::Managers::Events::EventManager;
using Vorn::Utility::RemoteConfigManager;

TEST(RemoteConfigManagerTest, EveryLookupAnswersTheDefault) {
    const RemoteConfigManager config;
    // The keys differ in case and form, and the last starts with byte 0xFF, which is not valid
    // UTF-8: the answer must not depend on the key.
    for (const char* key : {"", "MaxOpponents", "max_opponents", "\xff unknown"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(config.GetIntConfig(key, 5), 5);
        // A second, different default for the same key rules out a fixed answer that happens to
        // match the first.
        EXPECT_EQ(config.GetIntConfig(key, -7), -7);
        EXPECT_EQ(config.GetFloatConfig(key, 0.25f), 0.25f);
        EXPECT_TRUE(config.GetBoolConfig(key, true));
        EXPECT_FALSE(config.GetBoolConfig(key, false));
    }
}

TEST(RemoteConfigManagerTest, ArrayLookupsHandBackTheVeryArrayPassedIn) {
    const RemoteConfigManager config;
    std::vector<int32_t> ints{3, 1, 4};
    std::vector<float> floats{};
    // Addresses are compared, not contents: the result is a reference to the caller's own vector,
    // so it is valid only while that vector lives.
    EXPECT_EQ(&config.GetIntArrayConfig("Speeds", ints), &ints);
    EXPECT_EQ(&config.GetFloatArrayConfig("Speeds", floats), &floats);
    EXPECT_THAT(ints, ElementsAre(3, 1, 4));
}

// A variable that notes each refresh under its key.
class NotingVariable : public ScriptableVariable {
    VELLOX_DATA_ASSET(NotingVariable)
public:
    // Borrowed from the fixture and dereferenced without a check, so it must be set before the
    // first refresh; Noting does that.
    std::vector<std::string>* journal = nullptr;
    void GetFromRemote() override { journal->push_back(ScriptableVariable::name); }
};

// A registry with its bus, and shared variables read from files as designers write them.
class ScriptableVariableTest : public ::testing::Test {
protected:
    ScriptableVariableTest() {
        // The scene callback adds nothing; the registry and its event bus are put together by hand
        // below.
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        registry = &engine::GameObject::Create("MainManager").AddComponent<MainManager>(false);
        registry->eventManager = std::make_unique<EventManager>();
        registry->eventManager->Initialize();

        // The tests load these files by their path without the extension, so this one is
        // "variables/NosTutorial".
        folder.Write("variables/NosTutorial.json", R"({"$type": "BoolVariable", "value": true})");
        folder.Write("variables/TopSpeed.json", R"({"$type": "FloatVariable", "value": 61.5})");
        // The "name" here fills the integer's own field. The base name still comes from the file,
        // so this asset carries both "max_opponents" and "MaxOpponents".
        folder.Write("variables/MaxOpponents.json",
                     R"({"$type": "IntVariable", "name": "max_opponents", "value": 6})");
        database = std::make_unique<engine::AssetDatabase>(folder.path());
    }

    NotingVariable& Noting(std::string key) {
        // The vector owns the variables through pointers, so when it grows the pointers move but
        // the objects stay put, and references returned earlier remain valid.
        auto& variable = *noting.emplace_back(std::make_unique<NotingVariable>());
        variable.name = std::move(key);
        variable.journal = &journal;
        return variable;
    }

    // Members are destroyed in reverse order, so the application, declared first, outlives the
    // folder, the database and the variables.
    engine::Application app;
    services_test::TempDir folder;
    std::unique_ptr<engine::AssetDatabase> database;
    MainManager* registry = nullptr;
    std::vector<std::unique_ptr<NotingVariable>> noting;
    std::vector<std::string> journal;
};

TEST_F(ScriptableVariableTest, ARefreshKeepsEveryValue) {
    auto& flag = database->Load<BoolVariable>("variables/NosTutorial");
    auto& speed = database->Load<FloatVariable>("variables/TopSpeed");
    auto& count = database->Load<IntVariable>("variables/MaxOpponents");
    flag.GetFromRemote();
    speed.GetFromRemote();
    count.GetFromRemote();
    EXPECT_TRUE(flag.value);
    EXPECT_EQ(speed.value, 61.5f);
    EXPECT_EQ(count.value, 6);
}

TEST_F(ScriptableVariableTest, TheKeysAreTheAssetNameAndTheIntegersOwnName) {
    auto& flag = database->Load<BoolVariable>("variables/NosTutorial");
    auto& count = database->Load<IntVariable>("variables/MaxOpponents");
    EXPECT_EQ(flag.ScriptableVariable::name, "NosTutorial");
    // IntVariable has a name of its own that hides the base one, so the base name has to be
    // qualified.
    EXPECT_EQ(count.ScriptableVariable::name, "MaxOpponents");
    EXPECT_EQ(count.name, "max_opponents") << "the integer's own key, beside the base one";
}

TEST_F(ScriptableVariableTest, TheGetterRefreshesInListOrderAtItsStartAndAfterEveryLevelLoad) {
    auto& getter = engine::GameObject::Create("RemoteConfig").AddComponent<RemoteConfigGetter>();
    // The keys are deliberately not in alphabetical order, so list order cannot be mistaken for
    // sorted order.
    getter.variables = {&Noting("b"), &Noting("a"), &Noting("c")};
    getter.Initialize();
    EXPECT_THAT(journal, ElementsAre("b", "a", "c"));

    // Emptied so that the next check sees only what the events cause. Two events are raised but
    // three entries are expected, not six: LevelLoaded refreshes, LevelStart does not.
    journal.clear();
    registry->eventManager->InvokeEvent(EventTypes::LevelLoaded, nullptr);
    registry->eventManager->InvokeEvent(EventTypes::LevelStart, nullptr);
    EXPECT_THAT(journal, ElementsAre("b", "a", "c"));
    EXPECT_EQ(registry->eventManager->AutoUnregisterEvents().size(), 0u) << "it stays for the run";
}

TEST_F(ScriptableVariableTest, AMissingVariableStopsTheRefreshThere) {
    auto& getter = engine::GameObject::Create("RemoteConfig").AddComponent<RemoteConfigGetter>();
    getter.variables = {&Noting("first"), nullptr, &Noting("never")};
    // A refresh is not all or nothing: "first" has already run when the null entry throws, and the
    // entry after it is not reached.
    EXPECT_THROW(getter.GetVariablesFromRemote(), engine::NullReferenceError);
    EXPECT_THAT(journal, ElementsAre("first"));
}

}  // namespace
