/*
 * Checks that the static raisers of EventRunner put the right event and record on the bus that the
 * MainManager registry holds. The fixture builds a real registry and bus without booting the game,
 * and its listeners turn whatever they hear into JSON in one shared list. A test then raises an
 * event and compares that list with what it expects. The remaining tests cover what a raiser looks
 * up at the moment of the call: the saved level counter, the bus itself and the currency manager.
 */
#include "game/events/event_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/vector3_args.h"

namespace Vorn::Managers::Events {
namespace {

using ::testing::IsEmpty;
using Cb = EventManager::SimpleCallback;
using nlohmann::json;

// A registry with a fresh bus in which every event type has a listener that logs what it heard.
class EventRunnerTest : public ::testing::Test {
protected:
    // The order matters: the scene is loaded before the registry object is created, and the
    // registry exists before it is given its bus. The scene's builder is empty, so the scene holds
    // only what the fixture adds.
    void SetUp() override {
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        auto& registry = engine::GameObject::Create("MainManager").AddComponent<MainManager>(false);
        registry.eventManager = std::make_unique<EventManager>();
        registry.eventManager->Initialize();
        // The registry owns the bus through its unique_ptr. This pointer only observes it and
        // dangles once the registry's event manager is replaced.
        bus = registry.eventManager.get();
        // Walking the numeric values brings a newly added event type under test by itself, as long
        // as the enumerators run from 0 without gaps.
        for (int32_t value = 0; value < kEventTypeCount; ++value) {
            auto type = static_cast<EventTypes>(value);
            // The type is captured by value because the loop variable is gone by the time the
            // listener runs.
            bus->Register(type, Cb::Function([this, type](EventArgs* args) { heard.push_back(Line(type, args)); }),
                          false);
        }
    }
    // The preference store is installed globally, so it is removed here and no saved counter leaks
    // into the next test.
    void TearDown() override { engine::Prefs::Uninstall(); }

    // A null record leaves out the "args" key altogether, so an event without a record compares
    // unequal to one whose record is merely empty.
    static json Line(EventTypes type, const EventArgs* args) {
        json line = {{"event", EventTypeName(type)}};
        if (args) {
            json fields = {{"kind", args->KindName()}};
            args->WriteFields(fields);
            line["args"] = fields;
        }
        return line;
    }

    engine::Application app;
    EventManager* bus = nullptr;
    std::vector<json> heard;
};

TEST_F(EventRunnerTest, EachRaiserSendsItsEventWithItsRecord) {
    // These values are exact in binary floating point, so the float to JSON round trip can be
    // compared for equality.
    Vector3Args axis(0.25f, -0.5f, 0.0f);
    struct Case {
        const char* call;
        std::function<void()> raise;
        const char* expected;
    };
    // The first case relies on the fresh store: with no "Level" saved, the counter reads as 0. The
    // expected strings are parsed before comparing, so their line breaks and key order do not
    // matter.
    const std::vector<Case> cases = {
        {"LevelStart, no saved counter", [] { EventRunner::LevelStart(); },
         R"({"event":"LevelStart","args":{"kind":"IntArgs","value":0}})"},
        {"LevelFail", [] { EventRunner::LevelFail(); }, R"({"event":"LevelFail"})"},
        {"LevelSuccess", [] { EventRunner::LevelSuccess(); }, R"({"event":"LevelSuccess"})"},
        {"LevelRestart", [] { EventRunner::LevelRestart(); }, R"({"event":"LevelRestart"})"},
        {"LevelFinish", [] { EventRunner::LevelFinish(); }, R"({"event":"LevelFinish"})"},
        {"ChangeVibMode(true)", [] { EventRunner::ChangeVibMode(true); },
         R"({"event":"VibrationChange","args":{"kind":"BoolArgs","value":true}})"},
        {"ChangeVibMode(false)", [] { EventRunner::ChangeVibMode(false); },
         R"({"event":"VibrationChange","args":{"kind":"BoolArgs","value":false}})"},
        {"EarnCurrency", [] { EventRunner::EarnCurrency(1, 250, true); },
         R"({"event":"CurrencyEarned","args":{"kind":"CurrencyArgs","currencyId":1,"changeAmount":250,
             "addIncrementally":true}})"},
        {"LoadSceneStart(true)", [] { EventRunner::LoadSceneStart(true); },
         R"({"event":"LoadSceneStart","args":{"kind":"BoolArgs","value":true}})"},
        {"LoadSceneStart(false)", [] { EventRunner::LoadSceneStart(false); },
         R"({"event":"LoadSceneStart","args":{"kind":"BoolArgs","value":false}})"},
        {"LoadSceneFinish", [] { EventRunner::LoadSceneFinish(); }, R"({"event":"LoadSceneFinish"})"},
        {"HoldStart", [&] { EventRunner::HoldStart(&axis); },
         R"({"event":"OnHoldStart","args":{"kind":"Vector3Args","x":0.25,"y":-0.5,"z":0.0}})"},
        {"HoldFinish", [&] { EventRunner::HoldFinish(&axis); },
         R"({"event":"OnHoldFinish","args":{"kind":"Vector3Args","x":0.25,"y":-0.5,"z":0.0}})"},
    };
    // The list is emptied before each raise, so a size of exactly 1 also proves that no second
    // event went out. The ASSERT stops the test before heard[0] could be read from an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        heard.clear();
        c.raise();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], json::parse(c.expected));
    }
}

TEST_F(EventRunnerTest, LevelStartReadsTheLevelCounterAtTheMomentOfTheRaise) {
    engine::Prefs::SetInt("Level", 4);
    EventRunner::LevelStart();
    // The counter changes between two raises with nothing else reset, so a value cached by the
    // first raise would show up as a second 4.
    engine::Prefs::SetInt("Level", 5);
    EventRunner::LevelStart();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0]["args"]["value"], 4);
    EXPECT_EQ(heard[1]["args"]["value"], 5);
}

TEST_F(EventRunnerTest, StationaryRunsOnlyTheFastListWithTheGivenRecord) {
    Vector3Args axis(1.0f, 0.0f, 0.0f);
    EventRunner::Stationary(&axis);
    EXPECT_THAT(heard, IsEmpty()) << "listeners of OnStationary in the table are not called";
    EventArgs* got = nullptr;
    bus->RegisterOnStationary(Cb::Function([&](EventArgs* args) { got = args; }), false);
    EventRunner::Stationary(&axis);
    // Comparing addresses shows that the listener gets the caller's own record and not a copy.
    EXPECT_EQ(got, &axis);
    EXPECT_THAT(heard, IsEmpty());
}

// The fixture gives the registry an event manager only. The empty list shows that the refusal
// comes before any event is sent.
TEST_F(EventRunnerTest, SpendingIsRefusedWhileThereIsNoCurrencyManager) {
    EXPECT_THROW(EventRunner::SpendCurrency(0, 10, false), engine::InvalidOperationError);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(EventRunnerTest, AListenersErrorReachesTheCallerOfTheRaiser) {
    bus->Register(EventTypes::LevelSuccess, Cb::Function([](EventArgs*) { throw engine::IndexError("no driver"); }),
                  false);
    EXPECT_THROW(EventRunner::LevelSuccess(), engine::IndexError);
}

TEST_F(EventRunnerTest, TheRunnerUsesTheEventManagerTheRegistryHoldsAtTheCall) {
    MainManager& registry = *MainManager::Instance();
    ASSERT_EQ(&registry.EventManager(), bus);
    // The assignment destroys the old bus together with the logging listeners from SetUp, which is
    // why bus is cleared next and heard must stay empty.
    registry.eventManager = std::make_unique<EventManager>();
    registry.eventManager->Initialize();
    bus = nullptr;
    int calls = 0;
    registry.eventManager->Register(EventTypes::LevelFail, Cb::Function([&](EventArgs*) { ++calls; }), false);
    EventRunner::LevelFail();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(heard, IsEmpty());

    // The registry is still there but holds no bus, and a raise then throws instead of being
    // dropped silently.
    registry.eventManager.reset();
    EXPECT_THROW(EventRunner::LevelFail(), engine::NullReferenceError);
}

}  // namespace
}  // namespace Vorn::Managers::Events
