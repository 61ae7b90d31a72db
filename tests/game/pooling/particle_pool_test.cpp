// The pooled particle effects: the requests that play them, the bursts that come back by themselves, and
// the shipped kinds as the race uses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/content/content.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/pooling_manager.h"
#include "game/pooling/return_when_stopped.h"
#include "game/pooling/scriptable_pooling.h"

namespace Vorn::Managers {
namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;
using Pool::PoolElement;
using Pool::PoolObject;
using Pool::ReturnWhenStopped;

// The template is looked up by the kind's name, so the pool templates must be registered before
// this is called.
PoolObject Kind(PoolID id, int32_t count) {
    PoolObject kind;
    kind.poolName = std::string(PoolIdName(id));
    kind.objectTemplate = engine::Templates::Get(kind.poolName);
    kind.objectCount = count;
    kind.goBackOnDisable = true;
    return kind;
}

// The game's own pooled templates in a pool of the test's table.
class ParticlePoolTest : public ::testing::Test {
protected:
    // The order matters: templates come before the table that looks them up, a scene before the
    // objects created in it, and the event manager before the pool, whose start-up registers its
    // level-end reset there. The parent and the table must be set before the pool is initialized.
    ParticlePoolTest() {
        game::content::RegisterPoolTemplates();
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        registry = &GameObject::Create("MainManager").AddComponent<MainManager>(false);
        registry->eventManager = std::make_unique<Events::EventManager>();
        registry->eventManager->Initialize();
        GameObject& managerObject = GameObject::Create("PoolingManager");
        pool = &managerObject.AddComponent<PoolingManager>();
        pool->poolParent = &managerObject.CreateChild("PoolParent");
        pool->poolingData = &table;
        registry->poolingManager = pool;
        // An entry's position is its kind's number, so the two kinds with no copies still need
        // entries to keep the effects at indices 3, 4 and 5.
        table.poolObjects = {Kind(PoolID::Currency, 1),         Kind(PoolID::CurrencyDropElement, 0),
                             Kind(PoolID::CurrencyText, 0),     Kind(PoolID::CarFrictionVFX, 2),
                             Kind(PoolID::NitroCollectBlue, 2), Kind(PoolID::NitroCollectOrange, 1)};
        pool->Initialize();
    }
    // The table is declared after the application and so is destroyed before it. Shutting down
    // here ends the pool while the table it points to still exists.
    ~ParticlePoolTest() override { app.Shutdown(); }

    engine::Transform& Resting() { return pool->poolParent->transform(); }
    bool Queued(PoolID id, const GameObject* copy) const {
        // Looking up with at() avoids adding a queue for a kind that has none, which [] would do.
        const auto& queue = pool->objectPools.at(id);
        return std::any_of(queue.begin(), queue.end(), [&](const auto& ref) { return ref.Get() == copy; });
    }

    engine::Application app;
    Pool::ScriptablePooling table;
    MainManager* registry = nullptr;
    PoolingManager* pool = nullptr;
};

TEST_F(ParticlePoolTest, AParticleRequestPlacesScalesAndPlaysTheCopyUnderTheGivenObjectsParent) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    GameObject& exhaust = car.CreateChild("Exhaust");
    exhaust.transform().SetLocalPosition(Vec3(0.0f, 1.0f, -2.0f));

    const Vec3 at(4.0f, 5.0f, 6.0f);
    // The exhaust is passed, but its parent is what counts: the copy becomes a sibling of the
    // exhaust under the car.
    GameObject* copy = pool->GetParticleById(PoolID::CarFrictionVFX, at, Vec3(2.0f), &exhaust.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &car.transform());
    // The position is in world space. With the car at x = 10, a copy at x = 4 has a local x of -6,
    // so a position applied as local would end up at 14.
    EXPECT_NEAR(glm::distance(copy->transform().position(), at), 0.0f, 1e-5f);
    EXPECT_EQ(copy->transform().rotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy->transform().localScale(), Vec3(2.0f));
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying());
    // Leaving the resting parent puts the copy on the list that the level-end reset works through.
    EXPECT_EQ(pool->parentsChangedPoolObjects.size(), 1u);

    // A root object's parent is the scene's root.
    GameObject* second = pool->GetParticleById(PoolID::CarFrictionVFX, at, Vec3(1.0f), &car.transform());
    EXPECT_EQ(second->transform().parent(), nullptr);

    // Without a parent object the copy stays with the pool.
    GameObject* third = pool->GetParticleById(PoolID::CarFrictionVFX, at, Vec3(1.0f), nullptr);
    // Both boot copies are already out, so this third one is made on demand and starts under the
    // resting parent.
    EXPECT_EQ(third->transform().parent(), &Resting());
}

TEST_F(ParticlePoolTest, TheReferenceFormsTakeItsPositionOnlyAndLeaveTheParent) {
    GameObject& anchor = GameObject::Create("Anchor");
    // The anchor is turned 90 degrees about y, so the identity rotation expected below shows that
    // its rotation is not taken over.
    anchor.transform().SetPositionAndRotation(Vec3(-3.0f, 2.0f, 1.0f),
                                              engine::Quat(0.7071068f, 0.0f, 0.7071068f, 0.0f));

    GameObject* scaled = pool->GetParticleById(PoolID::CarFrictionVFX, anchor.transform(), Vec3(3.0f));
    EXPECT_EQ(scaled->transform().localScale(), Vec3(3.0f));
    // Deactivating sends this copy to the back of the queue, so the next request gets the other of
    // the two boot copies.
    scaled->SetActive(false);

    GameObject* copy = pool->GetParticleById(PoolID::CarFrictionVFX, anchor.transform());
    EXPECT_EQ(copy->transform().parent(), &Resting());
    EXPECT_NEAR(glm::distance(copy->transform().position(), anchor.transform().position()), 0.0f, 1e-5f);
    EXPECT_EQ(copy->transform().rotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy->transform().localScale(), Vec3(1.0f));
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(ParticlePoolTest, AParticleRequestForACopyWithoutAnEffectFailsAfterHandingItOut) {
    // The copy is noted before the request, because handing it out removes it from the queue.
    GameObject* coin = pool->objectPools[PoolID::Currency].front().Get();
    EXPECT_THROW(pool->GetParticleById(PoolID::Currency, Vec3(0.0f), Vec3(1.0f), nullptr),
                 engine::NullReferenceError);
    // The copy is activated before the missing effect is noticed, so the failed request still
    // leaves it out of rest.
    EXPECT_TRUE(coin->activeSelf());
}

// A pickup asks for a burst by position only; the burst plays, and once its particles are gone the copy
// is back in its queue, ready to burst again (the kind has a single copy, so it is the same one).
TEST_F(ParticlePoolTest, ABurstPlaysOnEveryRequestAndReturnsOnceItsParticlesAreGone) {
    GameObject* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameObject* burst = pool->GetObjectById(PoolID::NitroCollectOrange, Vec3(0.0f, 1.0f, 0.0f));
        if (round == 0) first = burst;
        // Round 1 can get the same copy only if round 0 put it back; with an empty queue the pool
        // would make a new one.
        EXPECT_EQ(burst, first);
        ParticleSystem* effect = burst->GetComponent<ParticleSystem>();
        EXPECT_TRUE(effect->isPlaying());
        // No frame has run yet, so the particles must be emitted as soon as the copy is played.
        EXPECT_GT(effect->particleCount(), 20);
        app.RunFrames(15);
        EXPECT_TRUE(burst->activeSelf()) << "its particles are still out";
        // Together with the 15 frames above this makes 105, by which time the particles must have
        // died and the copy deactivated itself. That deactivation is what queues it, since the
        // kind goes back on disable.
        app.RunFrames(90);
        EXPECT_FALSE(burst->activeSelf());
        EXPECT_TRUE(Queued(PoolID::NitroCollectOrange, burst));
    }
}

TEST_F(ParticlePoolTest, TheSparkEffectLoopsWithTwoSystemsAndWaitsForTheContactToLetItGo) {
    GameObject* sparks = pool->GetObjectById(PoolID::CarFrictionVFX);
    const auto systems = sparks->GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(systems.size(), 2u);
    // The search includes the object itself and lists it first, so one system sits on the root and
    // the other below it.
    EXPECT_EQ(&systems[0]->gameObject(), sparks);
    for (const ParticleSystem* system : systems) EXPECT_TRUE(system->main.loop);
    // Without this component nothing on the copy ends it; whoever requested the sparks has to
    // deactivate them.
    EXPECT_EQ(sparks->GetComponent<ReturnWhenStopped>(), nullptr);
    // This is longer than the 105 frames in which a burst has come and gone.
    app.RunFrames(120);
    EXPECT_TRUE(sparks->activeSelf());
}

TEST(PooledEffectTable, ShipsEnoughSparksForAPackAndBurstsThatReturnOnDeactivation) {
    game::content::RegisterPoolTemplates();
    // This test has no fixture, so it installs the asset database itself, after the templates that
    // the table's entries name.
    engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
    auto& shipped = engine::Assets::Load<Pool::ScriptablePooling>("managers/ScriptablePooling");
    struct {
        PoolID id;
        int32_t count;
    } kinds[] = {{PoolID::CarFrictionVFX, 14}, {PoolID::NitroCollectBlue, 2}, {PoolID::NitroCollectOrange, 2}};
    // A field of seven rubbing along in a pack: two sparks a contact, each lasting a second after it.
    for (const auto& kind : kinds) {
        // The shipped table is indexed by the kind's number, and at() throws if the table is too
        // short instead of reading past its end.
        const PoolObject& entry = shipped.poolObjects.at(static_cast<size_t>(kind.id));
        SCOPED_TRACE(entry.poolName);
        // The counts are lower bounds, so the asset may ship more copies without breaking the
        // test.
        EXPECT_GE(entry.objectCount, kind.count);
        EXPECT_TRUE(entry.goBackOnDisable);
    }
    // The database is global, so it is taken out again for the tests that follow. The references
    // into the shipped table are not used past this point.
    engine::Assets::Install(nullptr);
}

}  // namespace
}  // namespace Vorn::Managers
