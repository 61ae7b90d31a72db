/*
 * Exercises the event bus: registering, raising, and removing listeners by hand, at a level's end,
 * or after their receiver is destroyed. The bus keeps a table with one list per event type and a
 * separate fast list for OnStationary, and many cases run against both. Listeners flagged for
 * automatic removal also leave a record, which the sweep at LevelFinish or LevelRestart uses.
 * Probes write each call into a shared journal, so a test compares the order of calls with the
 * order expected. Initialize must come before any use of the table.
 */
#include "game/events/event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "events_test_support.h"
#include "game/events/vector3_args.h"

namespace Vorn::Managers::Events {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Cb;
using testing::Heard;
using testing::Journal;
using testing::ListenerBehaviour;
using testing::Probe;
using testing::Who;

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { bus.Initialize(); }
    // The observer is set on the class and not on one bus, so it would outlive this fixture and
    // run in later tests with dangling captures.
    void TearDown() override { EventManager::SetRaiseObserver({}); }

    // Clears the journal first, so the result covers this raise alone. When a listener throws, the
    // return is never reached; such tests read the journal themselves through Who(heard).
    Journal Raise(EventTypes type, EventArgs* args = nullptr) {
        heard.clear();
        bus.InvokeEvent(type, args);
        return Who(heard);
    }
    // The same for the fast list, which is run by its own call and not by an event type.
    Journal RunFast(Vector3Args* args = nullptr) {
        heard.clear();
        bus.RunOnStationary(args);
        return Who(heard);
    }
    // "one.A" names Probe one's member A; "none" is an unbound callback.
    Cb Named(const std::string& name) {
        if (name == "none") return Cb();
        // Any name that does not begin with "one." goes to the second probe, so "two.A" gives that
        // probe's member A.
        Probe& receiver = name.rfind("one.", 0) == 0 ? one : two;
        return name.back() == 'A' ? receiver.OnA() : receiver.OnB();
    }

    // Declared before the probes, which keep its address.
    std::vector<Heard> heard;
    Probe one{"one", &heard};
    Probe two{"two", &heard};
    EventManager bus;
};

// Every call makes a fresh callback value, so removal by an equal value is exercised throughout.
TEST_F(EventManagerTest, RegisterAndUnregisterKeepOrderAndRemoveTheMostRecentEqualEntry) {
    struct Case {
        const char* name;
        std::vector<std::string> ops;  // "+x" registers x, "-x" unregisters it
        Journal expected;
    };
    // The fourth case fixes which of two equal entries goes. From A, B, A the later A is removed,
    // leaving A, B; removing the earlier one would leave B, A.
    const std::vector<Case> cases = {
        {"no listeners", {}, {}},
        {"registered twice runs twice", {"+one.A", "+one.A"}, {"one.A", "one.A"}},
        {"one unregister leaves it once", {"+one.A", "+one.A", "-one.A"}, {"one.A"}},
        {"A, B, A less A is A, B", {"+one.A", "+one.B", "+one.A", "-one.A"}, {"one.A", "one.B"}},
        {"the member of another receiver is another listener", {"+one.A", "+two.A", "-two.A"}, {"one.A"}},
        {"another member of the receiver is another listener", {"+one.A", "-one.B"}, {"one.A"}},
        {"unregistering an absent listener is ignored", {"-one.A", "+one.B", "-one.A"}, {"one.B"}},
        {"the last one leaves the list empty", {"+one.A", "-one.A"}, {}},
        {"a none callback is not added", {"+none", "+one.A", "-none"}, {"one.A"}},
    };
    for (bool fast : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fast ? "fast list: " : "table: ") + c.name);
            // A new manager for each case and each list, so no registration carries over from the
            // case before.
            EventManager manager;
            manager.Initialize();
            for (const std::string& op : c.ops) {
                // The sign chooses the call and the rest names the callback: "-one.A" unregisters
                // member A of probe one.
                Cb callback = Named(op.substr(1));
                if (op[0] == '+' && fast) manager.RegisterOnStationary(callback, false);
                if (op[0] == '+' && !fast) manager.Register(EventTypes::PlayerSpeed, callback, false);
                if (op[0] == '-' && fast) manager.UnregisterOnStationary(callback);
                if (op[0] == '-' && !fast) manager.Unregister(EventTypes::PlayerSpeed, callback);
            }
            heard.clear();
            if (fast) {
                manager.RunOnStationary(nullptr);
            } else {
                manager.InvokeEvent(EventTypes::PlayerSpeed, nullptr);
            }
            EXPECT_EQ(Who(heard), c.expected);
            auto list = fast ? manager.OnStationaryListeners() : manager.Listeners(EventTypes::PlayerSpeed);
            // The size is checked as well as the calls, since an unbound callback kept in the list
            // might leave no trace in the journal.
            EXPECT_EQ(list->size(), c.expected.size());
        }
    }
}

TEST_F(EventManagerTest, EveryListenerGetsTheSameRecordOrNone) {
    bus.Register(EventTypes::PlayerSpeed, one.OnA(), false);
    // Registered for automatic removal, to show that the flag makes no difference to an ordinary
    // raise.
    bus.Register(EventTypes::PlayerSpeed, two.OnA(), true);
    FloatArgs speed(12.5f);
    EXPECT_THAT(Raise(EventTypes::PlayerSpeed, &speed), ElementsAre("one.A", "two.A"));
    // The addresses are compared, so listeners must be handed the raiser's own record and not a
    // copy.
    EXPECT_EQ(heard[0].args, &speed);
    EXPECT_EQ(heard[1].args, &speed);
    Raise(EventTypes::PlayerSpeed, nullptr);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].args, nullptr);
    EXPECT_EQ(heard[1].args, nullptr);
    EXPECT_THAT(Raise(EventTypes::PlayerNosValue, &speed), IsEmpty()) << "each type has a list of its own";
}

TEST_F(EventManagerTest, ChangesMadeByListenersDuringARunShowFromTheNextRaise) {
    Probe late{"late", &heard};
    // During the run the first listener removes itself and the second and adds a third. The run in
    // progress keeps to the list it started with, so two is still called and late has to wait for
    // the next raise.
    one.hook = [&](const std::string&, EventArgs*) {
        bus.Unregister(EventTypes::LevelSuccess, one.OnA());
        bus.Unregister(EventTypes::LevelSuccess, two.OnA());
        bus.Register(EventTypes::LevelSuccess, late.OnA(), false);
    };
    bus.Register(EventTypes::LevelSuccess, one.OnA(), false);
    bus.Register(EventTypes::LevelSuccess, two.OnA(), false);
    EXPECT_THAT(Raise(EventTypes::LevelSuccess), ElementsAre("one.A", "two.A"));
    EXPECT_THAT(Raise(EventTypes::LevelSuccess), ElementsAre("late.A"));

    // The fast list follows the same rule: two is removed while one runs, is still called in that
    // run, and is gone from the next.
    one.hook = [&](const std::string&, EventArgs*) { bus.UnregisterOnStationary(two.OnA()); };
    bus.RegisterOnStationary(one.OnA(), false);
    bus.RegisterOnStationary(two.OnA(), false);
    EXPECT_THAT(RunFast(), ElementsAre("one.A", "two.A"));
    EXPECT_THAT(RunFast(), ElementsAre("one.A"));
}

TEST_F(EventManagerTest, AListenersErrorStopsTheRunReachesTheRaiserAndLeavesTheLists) {
    one.hook = [](const std::string&, EventArgs*) { throw engine::ArgumentError("bad record"); };
    bus.Register(EventTypes::LevelLoaded, two.OnA(), false);
    // The throwing listener stands between two others, so the journal shows both halves: two.A ran
    // before it, and two.B after it was never reached.
    bus.Register(EventTypes::LevelLoaded, one.OnA(), true);
    bus.Register(EventTypes::LevelLoaded, two.OnB(), false);
    auto before = bus.Listeners(EventTypes::LevelLoaded);
    EXPECT_THROW(Raise(EventTypes::LevelLoaded), engine::ArgumentError);
    EXPECT_THAT(Who(heard), ElementsAre("two.A", "one.A"));
    // The failed run must leave the same list in place, and the record for the automatic entry
    // must still be there for the next sweep.
    EXPECT_EQ(bus.Listeners(EventTypes::LevelLoaded), before);
    EXPECT_EQ(bus.AutoUnregisterEvents().size(), 1u);

    bus.RegisterOnStationary(one.OnA(), false);
    bus.RegisterOnStationary(two.OnB(), false);
    auto fastBefore = bus.OnStationaryListeners();
    EXPECT_THROW(RunFast(), engine::ArgumentError);
    EXPECT_THAT(Who(heard), ElementsAre("one.A"));
    EXPECT_EQ(bus.OnStationaryListeners(), fastBefore);
}

TEST(EventManagerKeyTest, EventTypesWithoutAnEntryAreKeyErrors) {
    Probe probe{"probe"};
    // Built without the fixture, because the first check needs a bus on which Initialize has not
    // run.
    EventManager bus;
    EXPECT_THROW(bus.Register(EventTypes::LevelStart, probe.OnA(), true), engine::KeyError)
        << "the table has no entries before Initialize";
    bus.Initialize();
    // The nearest value on each side of the valid range and one far beyond it. Registering,
    // unregistering, raising and listing must all refuse them.
    for (int32_t value : {-1, kEventTypeCount, 1000}) {
        SCOPED_TRACE(value);
        auto type = static_cast<EventTypes>(value);
        EXPECT_THROW(bus.Register(type, probe.OnA(), true), engine::KeyError);
        EXPECT_THROW(bus.Unregister(type, probe.OnA()), engine::KeyError);
        EXPECT_THROW(bus.InvokeEvent(type, nullptr), engine::KeyError);
        EXPECT_THROW(bus.Listeners(type), engine::KeyError);
    }
    EXPECT_THAT(bus.AutoUnregisterEvents(), IsEmpty()) << "a refused registration leaves no sweep record";
}

TEST_F(EventManagerTest, InitializeGivesEveryTypeAnEmptyListAndPutsTheSweepOnLevelEnd) {
    for (int32_t value = 0; value < kEventTypeCount; ++value) {
        auto type = static_cast<EventTypes>(value);
        // These two types start with one listener, the bus's own sweep. Tests that count listeners
        // on them have to allow for it.
        bool levelEnd = type == EventTypes::LevelFinish || type == EventTypes::LevelRestart;
        ASSERT_EQ(bus.Listeners(type)->size(), levelEnd ? 1u : 0u) << EventTypeName(type);
        if (levelEnd) {
            // Callbacks compare equal by receiver and member, so this also proves that the sweep
            // is bound to this very bus.
            EXPECT_TRUE(bus.Listeners(type)->front() == Cb(&bus, &EventManager::AutoUnregister));
        }
    }
    EXPECT_THAT(*bus.OnStationaryListeners(), IsEmpty());
}

TEST_F(EventManagerTest, ALevelEndDropsAutoRegistrationsAfterCallingThemOnceMore) {
    for (EventTypes end : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        SCOPED_TRACE(EventTypeName(end));
        EventManager manager;
        manager.Initialize();
        Probe level{"level", &heard};
        Probe keeper{"keeper", &heard};
        // The level probe registers with the flag and the keeper without it, on the ending event,
        // on PlayerSpeed and on the fast list. PlayerSpeed holds level.B twice, so the sweep must
        // remove both copies and leave one listener.
        manager.Register(end, level.OnA(), true);
        manager.Register(end, keeper.OnA(), false);
        manager.Register(EventTypes::PlayerSpeed, level.OnB(), true);
        manager.Register(EventTypes::PlayerSpeed, keeper.OnB(), false);
        manager.Register(EventTypes::PlayerSpeed, level.OnB(), true);
        manager.RegisterOnStationary(level.OnA(), true);
        manager.RegisterOnStationary(keeper.OnA(), false);

        bool sweptBeforeListeners = false;
        // Runs inside the level probe's own call, so it sees the bus in the middle of the raise.
        // By then the records are already gone and PlayerSpeed is down to the keeper, which proves
        // that the sweep went first.
        level.hook = [&](const std::string&, EventArgs*) {
            sweptBeforeListeners = manager.AutoUnregisterEvents().empty() &&
                                   manager.Listeners(EventTypes::PlayerSpeed)->size() == 1;
        };
        heard.clear();
        manager.InvokeEvent(end, nullptr);
        level.hook = nullptr;
        // The sweep has already taken level.A off the list, but the run goes on over the listeners
        // it started with, so the probe hears the level end one last time.
        EXPECT_THAT(Who(heard), ElementsAre("level.A", "keeper.A")) << "the dropping raise still calls it";
        EXPECT_TRUE(sweptBeforeListeners) << "the sweep is the first listener of a level end";
        EXPECT_THAT(manager.AutoUnregisterEvents(), IsEmpty());

        heard.clear();
        manager.InvokeEvent(end, nullptr);
        manager.InvokeEvent(EventTypes::PlayerSpeed, nullptr);
        manager.RunOnStationary(nullptr);
        // One call from each of the three raises, in order: the level end, PlayerSpeed and the
        // fast list.
        EXPECT_THAT(Who(heard), ElementsAre("keeper.A", "keeper.B", "keeper.A"));
    }
}

// Unregistering by hand takes the listener off the list but leaves its sweep record. The record
// matches by type and callback, so the next sweep also removes an equal listener that was
// registered again without the flag.
TEST_F(EventManagerTest, ASweepRecordOutlivesAHandUnregisterAndTakesALaterRegistration) {
    bus.Register(EventTypes::PlayerNosValue, one.OnA(), true);
    bus.Unregister(EventTypes::PlayerNosValue, one.OnA());
    EXPECT_EQ(bus.AutoUnregisterEvents().size(), 1u);
    bus.Register(EventTypes::PlayerNosValue, one.OnA(), false);
    bus.InvokeEvent(EventTypes::LevelRestart, nullptr);
    EXPECT_THAT(Raise(EventTypes::PlayerNosValue), IsEmpty());
}

// Fast records behave differently from table records. A sweep uses them without deleting them, and
// each unregister by hand drops the oldest record, whichever listener it names. A change to either
// rule alters which listeners survive a level's end.
TEST_F(EventManagerTest, FastListRecordsAreCountedNotMatchedAndRemoveAgainAtEverySweep) {
    bus.RegisterOnStationary(one.OnA(), true);
    bus.InvokeEvent(EventTypes::LevelFinish, nullptr);
    EXPECT_THAT(RunFast(), IsEmpty());
    EXPECT_EQ(bus.FastEvents().size(), 1u) << "fast records stay after the sweep";
    bus.RegisterOnStationary(one.OnA(), false);
    bus.InvokeEvent(EventTypes::LevelFinish, nullptr);
    EXPECT_THAT(RunFast(), IsEmpty()) << "the old record removes a later registration without the flag";

    // The list is already empty here, yet the call still drops the record left over from the first
    // registration.
    bus.UnregisterOnStationary(one.OnA());
    EXPECT_THAT(bus.FastEvents(), IsEmpty());
    // Now the list and the records both hold one, then two. Unregistering two takes two off the
    // list but drops the record of one, so the list keeps one while the remaining record names
    // two.
    bus.RegisterOnStationary(one.OnA(), true);
    bus.RegisterOnStationary(two.OnA(), true);
    bus.UnregisterOnStationary(two.OnA());
    ASSERT_EQ(bus.FastEvents().size(), 1u);
    EXPECT_TRUE(bus.FastEvents()[0].callback == two.OnA()) << "the oldest record went, though it named one";
    bus.UnregisterOnStationary(two.OnA());
    EXPECT_THAT(bus.FastEvents(), IsEmpty()) << "a record goes even when the listener was not in the list";
    bus.InvokeEvent(EventTypes::LevelRestart, nullptr);
    // One was registered with the flag, yet it survives the sweep, because its record went with
    // the first unregister of two.
    EXPECT_THAT(RunFast(), ElementsAre("one.A")) << "no record is left to remove it";
}

TEST_F(EventManagerTest, TheFastListAndTheTablesOnStationaryEntryAreSeparate) {
    bus.Register(EventTypes::OnStationary, one.OnA(), false);
    bus.RegisterOnStationary(two.OnA(), false);
    Vector3Args axis(0.5f, -1.0f, 0.0f);
    EXPECT_THAT(Raise(EventTypes::OnStationary, &axis), ElementsAre("one.A"));
    EXPECT_THAT(RunFast(&axis), ElementsAre("two.A"));
    EXPECT_EQ(heard[0].args, &axis);

    // Each listener is removed from the list it is not in, which must leave both lists as they
    // were.
    bus.Unregister(EventTypes::OnStationary, two.OnA());
    bus.UnregisterOnStationary(one.OnA());
    EXPECT_THAT(Raise(EventTypes::OnStationary, &axis), ElementsAre("one.A"));
    EXPECT_THAT(RunFast(&axis), ElementsAre("two.A"));
}

TEST_F(EventManagerTest, TheRaiseObserverSeesEveryRaiseBeforeItsListeners) {
    std::vector<std::pair<EventTypes, const EventArgs*>> seen;
    EventManager::SetRaiseObserver([&](EventTypes type, const EventArgs* args) {
        seen.emplace_back(type, args);
        // The observer writes into the probes' journal, so its place before or after the listeners
        // can be read from one sequence.
        heard.push_back({"observer", nullptr});
    });
    bus.Register(EventTypes::PlayerPlacement, one.OnA(), false);
    bus.RegisterOnStationary(two.OnA(), false);
    StringArgs place("2nd");
    Vector3Args axis;
    bus.InvokeEvent(EventTypes::PlayerPlacement, &place);
    bus.InvokeEvent(EventTypes::LevelFail, nullptr);
    bus.RunOnStationary(&axis);
    // A type without an entry fails before the observer hears of it, so both the journal and the
    // seen list stay at three raises.
    EXPECT_THROW(bus.InvokeEvent(static_cast<EventTypes>(kEventTypeCount), nullptr), engine::KeyError);
    EXPECT_THAT(Who(heard), ElementsAre("observer", "one.A", "observer", "observer", "two.A"));
    using Seen = std::pair<EventTypes, const EventArgs*>;
    // A fast run is reported under OnStationary, and LevelFail is reported although nothing
    // listens to it.
    EXPECT_THAT(seen, ElementsAre(Seen{EventTypes::PlayerPlacement, &place}, Seen{EventTypes::LevelFail, nullptr},
                                  Seen{EventTypes::OnStationary, &axis}));

    EventManager::SetRaiseObserver({});
    bus.InvokeEvent(EventTypes::LevelFail, nullptr);
    // Still three: after an empty observer is set, the last raise goes unreported.
    EXPECT_EQ(seen.size(), 3u);
}

// Level objects that register without automatic removal die with their level while their entries stay.
class EventManagerLifetimeTest : public EventManagerTest {
protected:
    // The base set-up must run first to initialise the bus. The empty scene is then loaded so that
    // the listeners' game objects have a level to live in.
    void SetUp() override {
        EventManagerTest::SetUp();
        engine::SceneManager::Register("Level", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
    }
    // These listeners write to calls and not to heard, so Raise returns the probes' calls alone
    // and the component calls are checked separately.
    ListenerBehaviour& Listener(const char* name) {
        auto& listener = engine::GameObject::Create(name).AddComponent<ListenerBehaviour>();
        listener.journal = &calls;
        return listener;
    }

    // Declared before the application, so it is destroyed after it; the listeners hold its
    // address.
    Journal calls;
    engine::Application app;
};

TEST_F(EventManagerLifetimeTest, ADestroyedReceiverIsSkippedAndDroppedAtTheNextRaise) {
    ListenerBehaviour& car = Listener("car");
    bus.Register(EventTypes::PlayerSpeed, one.OnA(), false);
    bus.Register(EventTypes::PlayerSpeed, car.Callback(), false);
    bus.Register(EventTypes::PlayerSpeed, two.OnA(), false);
    bus.RegisterOnStationary(car.Callback(), false);
    FloatArgs speed(3.0f);
    EXPECT_THAT(Raise(EventTypes::PlayerSpeed, &speed), ElementsAre("one.A", "two.A"));
    RunFast();
    EXPECT_THAT(calls, ElementsAre("car", "car"));

    // The car is destroyed without unregistering, so its entries stay in both lists until each
    // list is next run.
    engine::Object::DestroyImmediate(&car.gameObject());
    calls.clear();
    EXPECT_THAT(Raise(EventTypes::PlayerSpeed, &speed), ElementsAre("one.A", "two.A"));
    EXPECT_NO_THROW(RunFast());
    EXPECT_THAT(calls, IsEmpty());
    // The raise itself removed the dead entry: three listeners became two, with the living ones
    // still in order.
    EXPECT_EQ(bus.Listeners(EventTypes::PlayerSpeed)->size(), 2u);
    EXPECT_THAT(*bus.OnStationaryListeners(), IsEmpty());
}

TEST_F(EventManagerLifetimeTest, AReceiverDestroyedByAnEarlierListenerIsSkippedInTheSameRun) {
    ListenerBehaviour& victim = Listener("victim");
    // The victim is alive when the raise begins and is destroyed before its turn. The receiver
    // must therefore be checked just before each call, not once at the start of the run.
    one.hook = [&](const std::string&, EventArgs*) { engine::Object::DestroyImmediate(&victim.gameObject()); };
    bus.Register(EventTypes::LevelSuccess, one.OnA(), false);
    bus.Register(EventTypes::LevelSuccess, victim.Callback(), false);
    bus.Register(EventTypes::LevelSuccess, two.OnA(), false);
    EXPECT_THAT(Raise(EventTypes::LevelSuccess), ElementsAre("one.A", "two.A"));
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(bus.Listeners(EventTypes::LevelSuccess)->size(), 2u);
}

TEST_F(EventManagerLifetimeTest, ARunStoppedByAnErrorKeepsItsDeadEntriesForALaterRaise) {
    ListenerBehaviour& gone = Listener("gone");
    bus.Register(EventTypes::LevelSuccess, gone.Callback(), false);
    bus.Register(EventTypes::LevelSuccess, one.OnA(), false);
    engine::Object::DestroyImmediate(&gone.gameObject());
    one.hook = [](const std::string&, EventArgs*) { throw engine::InvalidOperationError("no finish line"); };
    EXPECT_THROW(Raise(EventTypes::LevelSuccess), engine::InvalidOperationError);
    // The dead entry was passed over, but the error ended the run before the list was tidied, so
    // it still counts two.
    EXPECT_EQ(bus.Listeners(EventTypes::LevelSuccess)->size(), 2u);
    one.hook = nullptr;
    EXPECT_THAT(Raise(EventTypes::LevelSuccess), ElementsAre("one.A"));
    // With the hook cleared the run reaches its end, and only then is the dead entry dropped.
    EXPECT_EQ(bus.Listeners(EventTypes::LevelSuccess)->size(), 1u);
}

}  // namespace
}  // namespace Vorn::Managers::Events
