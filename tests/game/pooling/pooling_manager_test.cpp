/*
 * Exercises the pooling manager through a copy's whole life: made at boot from a table, handed out
 * on request, and queued again by deactivation, by an explicit return or by a level-end event. The
 * fixture wires a registry, an event bus and a manager together but leaves the table empty, so a
 * test fills it and then initializes the pool. Queues are kept per kind, oldest copy first, while
 * a separate list holds copies that were moved away from the resting parent. Failures are covered
 * as well, with attention to what a failed call leaves behind.
 */
#include "game/pooling/pooling_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_types.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/scriptable_pooling.h"

namespace Vorn::Managers {
namespace {

using Pool::PoolElement;
using Pool::PoolObject;
using Pool::ScriptablePooling;

// Every kind's template is registered under its pool name, as the game's content does.
void RegisterKindTemplates() {
    for (int32_t i = 0; i < kPoolIdCount; ++i) {
        // The element goes on the root of each copy, where the manager writes the kind and the
        // return setting that the tests read back.
        engine::Templates::Register(std::string(PoolIdName(static_cast<PoolID>(i))),
                                    [](engine::GameObject& root) { root.AddComponent<PoolElement>(); });
    }
}

// The last argument decides whether deactivating a copy queues it. Templates are looked up by
// name, so they must be registered first.
PoolObject Kind(PoolID id, int32_t count, bool goBackOnDisable) {
    PoolObject kind;
    kind.poolName = std::string(PoolIdName(id));
    kind.objectTemplate = engine::Templates::Get(kind.poolName);
    kind.objectCount = count;
    kind.goBackOnDisable = goBackOnDisable;
    return kind;
}

// A registry with its bus and a pooling manager in the manager scene, over a table the test fills.
class PoolingTest : public ::testing::Test {
protected:
    // The pool is left uninitialized because booting reads the table, which each test fills for
    // itself. The event bus must be ready by then, since booting registers the level-end reset on
    // it.
    PoolingTest() {
        RegisterKindTemplates();
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        registry = &engine::GameObject::Create("MainManager").AddComponent<MainManager>(false);
        registry->eventManager = std::make_unique<Events::EventManager>();
        registry->eventManager->Initialize();
        engine::GameObject& managerObject = engine::GameObject::Create("PoolingManager");
        pool = &managerObject.AddComponent<PoolingManager>();
        pool->poolParent = &managerObject.CreateChild("PoolParent");
        // The manager points at the fixture's own table, so entries a test assigns later are what
        // the boot reads.
        pool->poolingData = &table;
        registry->poolingManager = pool;
    }
    // The objects must go before the members do, because the manager still points at the table.
    ~PoolingTest() override { app.Shutdown(); }

    engine::Transform& Resting() { return pool->poolParent->transform(); }
    void Raise(EventTypes type) { registry->eventManager->InvokeEvent(type, nullptr); }

    engine::Application app;
    ScriptablePooling table;
    // The registry and the pool are components owned by their game objects, so neither pointer may
    // be used after the shutdown.
    MainManager* registry = nullptr;
    PoolingManager* pool = nullptr;
};

TEST_F(PoolingTest, BootMakesEachKindsCopiesInactiveUnderTheRestingParentAndTaggedWithTheirKind) {
    table.poolObjects = {Kind(PoolID::Currency, 2, true), Kind(PoolID::CurrencyDropElement, 0, true),
                         Kind(PoolID::CurrencyText, 3, false)};
    pool->Initialize();

    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 2u);
    EXPECT_EQ(pool->QueuedCount(PoolID::CurrencyDropElement), 0u);
    EXPECT_EQ(pool->QueuedCount(PoolID::CurrencyText), 3u);
    // A count of zero makes no copies but still creates the queue, which is what later returns of
    // that kind need.
    EXPECT_EQ(pool->objectPools.count(PoolID::CurrencyDropElement), 1u);
    for (const auto& [id, queue] : pool->objectPools) {
        for (const auto& copy : queue) {
            EXPECT_FALSE(copy->activeSelf());
            EXPECT_EQ(copy->transform().parent(), &Resting());
            const PoolElement* element = copy->GetComponent<PoolElement>();
            EXPECT_EQ(element->PoolId(), id);
            // The entry's setting is copied to each element: true for Currency and false for
            // CurrencyText.
            EXPECT_EQ(element->goBackOnDisable, id != PoolID::CurrencyText);
        }
    }
    // Placing the new copies under the resting parent at boot must not count as a move.
    EXPECT_TRUE(pool->parentsChangedPoolObjects.empty());
}

TEST_F(PoolingTest, RequestsHandOutTheOldestCopiesThenCreateAndDeactivationReturnsThemAll) {
    table.poolObjects = {Kind(PoolID::Currency, 2, true)};
    pool->Initialize();
    // The queue's order is recorded before any request, since each request takes a copy from the
    // front.
    engine::GameObject* first = pool->objectPools[PoolID::Currency][0].Get();
    engine::GameObject* second = pool->objectPools[PoolID::Currency][1].Get();

    engine::GameObject* a = pool->GetObjectById(PoolID::Currency);
    engine::GameObject* b = pool->GetObjectById(PoolID::Currency);
    // Two copies were made at boot and both are out, so this request has to create a third, set up
    // just like the others.
    engine::GameObject* c = pool->GetObjectById(PoolID::Currency);
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, first);
    EXPECT_NE(c, second);
    EXPECT_EQ(c->transform().parent(), &Resting());
    EXPECT_EQ(c->GetComponent<PoolElement>()->PoolId(), PoolID::Currency);
    EXPECT_TRUE(c->GetComponent<PoolElement>()->goBackOnDisable);
    for (engine::GameObject* copy : {a, b, c}) EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 0u);

    // The order of deactivation becomes the order of the queue, so the first copy is the next to
    // go out.
    for (engine::GameObject* copy : {a, b, c}) copy->SetActive(false);
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 3u);
    EXPECT_EQ(pool->GetObjectById(PoolID::Currency), a);
}

TEST_F(PoolingTest, RequestsPlaceTheCopyAndSetItsScaleBeforeItIsActive) {
    table.poolObjects = {Kind(PoolID::Currency, 1, true)};
    pool->Initialize();
    const engine::Vec3 at(1.0f, 2.0f, 3.0f);
    const engine::Quat turn = engine::Quat(0.7071068f, 0.0f, 0.7071068f, 0.0f);

    engine::GameObject* copy = pool->GetObjectById(PoolID::Currency, at, turn, engine::Vec3(2.0f));
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_NEAR(copy->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().rotation().y, turn.y, 1e-5f);
    EXPECT_FLOAT_EQ(copy->transform().localScale().x, 2.0f);

    // With a single copy in the pool, returning it makes the next request place the same object
    // again, over its earlier position.
    copy->SetActive(false);
    engine::GameObject& anchor = engine::GameObject::Create("Anchor");
    anchor.transform().SetPositionAndRotation(engine::Vec3(-4.0f, 0.0f, 5.0f), turn);
    // This form takes the rotation along with the position, unlike the particle request that is
    // given a transform.
    copy = pool->GetObjectById(PoolID::Currency, anchor.transform());
    EXPECT_NEAR(copy->transform().position().x, -4.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().rotation().w, turn.w, 1e-5f);
}

TEST_F(PoolingTest, AKindWithoutABootQueueStartsOneAndIsMadeFromTheEntryCarryingItsName) {
    // Entry 0 is named after kind 4, so kind 4 gets no queue at boot.
    table.poolObjects = {Kind(PoolID::NitroCollectBlue, 0, true)};
    pool->Initialize();
    ASSERT_EQ(pool->objectPools.count(PoolID::NitroCollectBlue), 0u);

    // Boot files copies by an entry's position, but creation on demand searches by name, so entry
    // 0 can serve kind 4.
    engine::GameObject* copy = pool->GetObjectById(PoolID::NitroCollectBlue, engine::Vec3(0.0f, 5.0f, 0.0f));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<PoolElement>()->PoolId(), PoolID::NitroCollectBlue);
    EXPECT_NEAR(copy->transform().position().y, 5.0f, 1e-5f);
    // The return works because the request above has already started a queue for this kind.
    copy->SetActive(false);
    EXPECT_EQ(pool->QueuedCount(PoolID::NitroCollectBlue), 1u);
}

TEST_F(PoolingTest, ARequestNoEntryCanServeFailsAndLeavesOnlyTheEmptyQueue) {
    table.poolObjects = {Kind(PoolID::Currency, 0, true)};
    pool->Initialize();
    const size_t copiesBefore = Resting().childCount();

    EXPECT_THROW(pool->GetObjectById(PoolID::CarFrictionVFX), engine::KeyError);
    // The queue is added before the search for an entry fails, so it stays behind, empty.
    EXPECT_EQ(pool->objectPools.count(PoolID::CarFrictionVFX), 1u);
    EXPECT_EQ(Resting().childCount(), copiesBefore);
}

TEST_F(PoolingTest, AnEntryWithoutATemplateGivesNone) {
    PoolObject empty;
    empty.poolName = "CurrencyText";
    // The two entries in front keep the one without a template at index 2, the place of its kind.
    table.poolObjects = {Kind(PoolID::Currency, 0, true), Kind(PoolID::CurrencyDropElement, 0, true), empty};
    pool->Initialize();
    // An entry with no template gives a null result, while a missing entry throws, so callers have
    // to handle both.
    EXPECT_EQ(pool->GetObjectById(PoolID::CurrencyText), nullptr);
}

TEST_F(PoolingTest, ASecondBootFailsAtTheFirstKindAndMakesNothingMore) {
    table.poolObjects = {Kind(PoolID::Currency, 2, true), Kind(PoolID::CurrencyDropElement, 1, true)};
    pool->Initialize();
    const size_t copies = Resting().childCount();
    // The first kind already has a queue, and adding it again fails before any copy is made.
    EXPECT_THROW(pool->Initialize(), engine::KeyError);
    EXPECT_EQ(Resting().childCount(), copies);
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 2u);

    // The reset is registered once: a level end returns each copy once.
    engine::GameObject* copy = pool->GetObjectById(PoolID::Currency);
    Raise(EventTypes::LevelFinish);
    EXPECT_FALSE(copy->activeSelf());
    // One copy was still resting and one came back, which makes two. A reset registered twice
    // could queue the returned copy again and give three.
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 2u);
}

TEST_F(PoolingTest, ReturnsForAKindWithoutAQueueFail) {
    table.poolObjects = {Kind(PoolID::Currency, 0, true)};
    pool->Initialize();
    engine::GameObject& stray = engine::GameObject::Create("Stray");
    // A return does not start a queue the way a request does. The kind is passed in, so the object
    // needs no element for the check to be reached.
    EXPECT_THROW(pool->GoBackToPool(PoolID::NitroCollectOrange, stray), engine::KeyError);
}

TEST_F(PoolingTest, ExplicitReturnsQueueTheCopyEitherStillActiveOrDeactivated) {
    // Deactivation does not queue this kind, so the counts below come from the explicit returns
    // alone.
    table.poolObjects = {Kind(PoolID::Currency, 1, false)};
    pool->Initialize();
    engine::GameObject& level = engine::GameObject::Create("LevelObject");

    engine::GameObject* copy = pool->GetObjectById(PoolID::Currency);
    copy->transform().SetParent(&level.transform());
    // This form reads the kind from the copy's element, moves the copy back under the resting
    // parent and queues it, but leaves it active.
    pool->GoBackToPool(*copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &Resting());
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 1u);

    copy = pool->GetObjectById(PoolID::Currency);
    // Given the kind as an argument, the return also deactivates the copy.
    pool->GoBackToPool(PoolID::Currency, *copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 1u);
}

TEST_F(PoolingTest, LevelEndBringsMovedCopiesBackDeactivatesAllAndRequeuesReturningKinds) {
    for (EventTypes end : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        SCOPED_TRACE(static_cast<int>(end));
        table.poolObjects = {Kind(PoolID::Currency, 1, true), Kind(PoolID::CurrencyDropElement, 1, false)};
        // The second round would fail on the queues left by the first. Copies from that round
        // remain under the resting parent but are in no queue, so they do not affect the counts.
        pool->objectPools.clear();
        pool->Initialize();
        engine::GameObject& level = engine::GameObject::Create("LevelObject");

        engine::GameObject* coin = pool->GetObjectById(PoolID::Currency);
        engine::GameObject* drop = pool->GetObjectById(PoolID::CurrencyDropElement);
        // Changing the parent is enough to get the copy listed; the test makes no call to the
        // manager for it.
        coin->transform().SetParent(&level.transform());
        ASSERT_EQ(pool->parentsChangedPoolObjects.size(), 1u);

        Raise(end);
        EXPECT_TRUE(pool->parentsChangedPoolObjects.empty());
        EXPECT_EQ(coin->transform().parent(), &Resting());
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_FALSE(drop->activeSelf());
        // The coin is both moved back and deactivated by the reset, yet it must be queued just
        // once.
        EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 1u);
        // A kind that does not return on deactivation never hands that copy out again.
        EXPECT_EQ(pool->QueuedCount(PoolID::CurrencyDropElement), 0u);
        // The queue is empty because the drop was not returned, so this request makes a new copy.
        engine::GameObject* next = pool->GetObjectById(PoolID::CurrencyDropElement);
        EXPECT_NE(next, drop);

        // A fresh registration per round would double the handlers; start over on a new bus.
        registry->eventManager = std::make_unique<Events::EventManager>();
        registry->eventManager->Initialize();
    }
}

TEST_F(PoolingTest, DeactivationsDuringShutdownLeaveTheQueuesAlone) {
    table.poolObjects = {Kind(PoolID::Currency, 1, true)};
    pool->Initialize();
    engine::GameObject* copy = pool->GetObjectById(PoolID::Currency);
    PoolElement* element = copy->GetComponent<PoolElement>();
    // The flag is set by hand to act out a shutdown without ending the application.
    element->isApplicationQuitting = true;
    element->Deactivator();
    EXPECT_FALSE(copy->activeSelf());
    // The kind goes back on disable, so without the flag this deactivation would have queued the
    // copy.
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 0u);
}

TEST_F(PoolingTest, TheDestroyedElementLineNamesTheElement) {
    table.poolObjects = {Kind(PoolID::Currency, 1, true)};
    pool->Initialize();
    engine::LogCapture log;
    engine::GameObject* copy = pool->GetObjectById(PoolID::Currency);
    // The handler is called directly and the copy is not destroyed, so its name can still be read
    // for the comparison.
    pool->OnPoolElementDestroyed(*copy->GetComponent<PoolElement>());
    EXPECT_TRUE(log.Contains("element Destroyed : " + copy->name() + " (PoolElement)"));
}

TEST_F(PoolingTest, ClaimsMakeTheirCopiesAtOnceOnTopOfTheBootCountAndReleasedClaimsMakeNoneAgain) {
    table.poolObjects = {Kind(PoolID::Currency, 2, true), Kind(PoolID::CurrencyText, 0, true)};
    pool->Initialize();
    pool->Claim(PoolID::Currency, 3);
    // Two copies from the boot plus three claimed make five, and all of them are made during the
    // claim, without waiting for a request.
    EXPECT_EQ(pool->MadeCount(PoolID::Currency), 5u);
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 5u);
    for (const auto& copy : pool->objectPools.at(PoolID::Currency)) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &Resting());
        EXPECT_EQ(copy->GetComponent<PoolElement>()->PoolId(), PoolID::Currency);
    }
    // A second user adds its own share; one that goes leaves the copies made.
    pool->Claim(PoolID::Currency, 3);
    // Claims add up: two from the boot and two shares of three give eight.
    EXPECT_EQ(pool->MadeCount(PoolID::Currency), 8u);
    pool->Release(PoolID::Currency, 3);
    pool->Claim(PoolID::Currency, 2);
    // After the release the claims stand at three, and two more make five. With the two from the
    // boot that needs seven copies, and eight exist already, so none is made.
    EXPECT_EQ(pool->MadeCount(PoolID::Currency), 8u);
    EXPECT_EQ(pool->MadeCount(PoolID::CurrencyText), 0u);

    // Copies made on demand count as made.
    for (int i = 0; i < 9; ++i) pool->GetObjectById(PoolID::Currency);
    // The first eight requests empty the queue and the ninth makes one more copy.
    EXPECT_EQ(pool->MadeCount(PoolID::Currency), 9u);
}

TEST_F(PoolingTest, AClaimBeforeTheTableIsReadOrOnAKindWithoutATemplateMakesNothing) {
    // The table is still empty here, so the claim finds no entry to make copies from and must
    // return without failing.
    pool->Claim(PoolID::Currency, 4);
    EXPECT_EQ(pool->MadeCount(PoolID::Currency), 0u);

    PoolObject empty = Kind(PoolID::Currency, 0, true);
    empty.objectTemplate = {};
    table.poolObjects = {empty};
    pool->Initialize();
    // The entry and its queue exist now, but there is no template to copy, so the queue stays
    // empty.
    pool->Claim(PoolID::Currency, 4);
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 0u);
}

TEST_F(PoolingTest, ACopyHandedOutAndMovedAgainAndAgainIsListedOnceUntilTheLevelEnds) {
    table.poolObjects = {Kind(PoolID::Currency, 1, true)};
    pool->Initialize();
    engine::GameObject& left = engine::GameObject::Create("LeftCar");
    engine::GameObject& right = engine::GameObject::Create("RightCar");
    for (int round = 0; round < 4; ++round) {
        engine::GameObject* copy = pool->GetObjectById(PoolID::Currency);
        // With one copy in the pool each round moves the same object, to the left car in rounds 0
        // and 2 and to the right car in rounds 1 and 3.
        copy->transform().SetParent(&(round % 2 ? right : left).transform(), true);
        copy->SetActive(false);
    }
    // Four moves leave one entry. Without that check the list would grow with every handout during
    // a long level.
    EXPECT_EQ(pool->parentsChangedPoolObjects.size(), 1u);

    // The copy is already inactive and queued at this point, and the reset still has to bring it
    // back from the car it was left under.
    Raise(EventTypes::LevelFinish);
    EXPECT_TRUE(pool->parentsChangedPoolObjects.empty());
    engine::GameObject* copy = pool->GetObjectById(PoolID::Currency);
    EXPECT_EQ(copy->transform().parent(), &Resting());
    // Moved again after the reset, it is listed again.
    copy->transform().SetParent(&left.transform(), true);
    // Emptying the list must also let the copy be listed anew, or the next level end would leave
    // it under the car.
    EXPECT_EQ(pool->parentsChangedPoolObjects.size(), 1u);
}

}  // namespace
}  // namespace Vorn::Managers
