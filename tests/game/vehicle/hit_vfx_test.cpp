// Sparks between cars: real bodies pressed together by the physics world, the spark effects taken from
// the pool of the booted game.
#include "game/vehicle/hit_vfx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/haptics.h"
#include "engine/render/particle_system.h"
#include "game/content/layers.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/pooling_manager.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;
using engine::HapticPreset;
using engine::Haptics;
using engine::Vec3;
using ::testing::Contains;
using ::testing::IsEmpty;

// Keeps its car moving at `velocity`, so that a car pressed against another stays in contact.
class Shove : public engine::Behaviour {
public:
    Vec3 velocity{0.0f};

protected:
    // The velocity is set again every step because the push of the contact would otherwise slow
    // the car and could end the contact early.
    void FixedUpdate() override { GetComponent<engine::Rigidbody>()->SetVelocity(velocity); }
};

// Far above the level, so that nothing of it touches these cars.
const Vec3 kArena(0.0f, 300.0f, 0.0f);

// Boots the whole game for its effect pool, then builds a separate arena with one player car
// carrying the component under test. Rivals get no HitVfx of their own, so the entries checked
// here are those of the player's component. Tests steer rivals through their Shove, let time run,
// and then look at the entries, the effect objects, the pool and the recorded knocks.
class HitVfxTest : public ::testing::Test {
protected:
    HitVfxTest() {
        world.Boot();
        world.RunSeconds(0.25);
        pool = Vorn::Managers::MainManager::Instance()->PoolingManager();
        engine::SceneManager::Register("SparkArena", "", [](engine::Scene&) {});
        // Additive loading keeps the scenes of the booted game loaded beside the arena.
        arena = engine::SceneManager::LoadScene("SparkArena", engine::LoadSceneMode::Additive);
        // A car held in place by the track, as the race's cars are.
        GameObject& car = Car("Player", kArena, game::layers::kCar);
        car.SetTag("Player");
        // A kinematic body is not moved by the rival's push, so the contact stays at the same
        // place and the expected positions can be fixed numbers.
        car.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        sparks = &car.AddComponent<HitVfx>();
        sparks->sparkleFX = PoolID::CarFrictionVFX;
        sparks->collisionLayer = engine::LayerMask::Of(game::layers::kCar);
        // The record of knocks is static and outlives a test, so it is cleared here, after
        // booting, and again in the destructor. Tests can then compare exact counts.
        Haptics::ClearPlayed();
    }
    ~HitVfxTest() override { Haptics::ClearPlayed(); }

    // The box is 1 wide, 1 high and 2 long, and gravity is off so that the car floats in the
    // arena. Rival's starting distance and the expected contact position both depend on the width
    // of 1.
    GameObject& Car(const char* name, const Vec3& at, int layer) {
        GameObject& car = arena->CreateGameObject(name);
        car.SetLayer(layer);
        car.transform().SetPosition(at);
        auto& body = car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::BoxCollider>().SetSize(Vec3(1.0f, 1.0f, 2.0f));
        body.SetUseGravity(false);
        return car;
    }
    // A car beside the player on `side` (-1 left, +1 right) pressing into it.
    Shove& Rival(const char* name, float side, int layer = game::layers::kCar) {
        // Centres 1.2 apart with boxes 1 wide leave a gap of 0.2. At speed 2 it closes in about
        // 0.1 s, so a run of 0.5 s ends well inside the contact.
        GameObject& car = Car(name, kArena + Vec3(side * 1.2f, 0.0f, 0.0f), layer);
        auto& shove = car.AddComponent<Shove>();
        shove.velocity = Vec3(-side * 2.0f, 0.0f, 0.0f);
        return shove;
    }
    // Turns the pressing speed of 2 into a retreat at 10, about one unit in 0.1 s. It works on the
    // current velocity, so a second call without resetting it would send the rival back in at 50.
    static void PullAway(Shove& rival) { rival.velocity = -rival.velocity * 5.0f; }
    void Run(double seconds) { world.RunSeconds(seconds); }

    // Looks for this very object in the queue of resting effects. A kind without a queue throws
    // from at() instead of reading as not queued.
    bool Queued(const GameObject* effect) const {
        const auto& queue = pool->objectPools.at(PoolID::CarFrictionVFX);
        return std::any_of(queue.begin(), queue.end(), [&](const auto& ref) { return ref.Get() == effect; });
    }
    // One system that has stopped is enough for false. An empty array would give true, so the
    // number of systems has to be checked separately.
    static bool Emitting(const HitVfx::HitData& entry) {
        for (const auto& system : *entry.SparkleFX()) {
            if (!system->emission.enabled) return false;
        }
        return true;
    }

    // Declared first and so destroyed last: the members below refer to things living in this
    // world.
    testing_support::GameWorld world;
    Vorn::Managers::PoolingManager* pool = nullptr;
    engine::Ref<engine::Scene> arena;
    HitVfx* sparks = nullptr;
};

TEST_F(HitVfxTest, ARivalPressingInGetsOneEffectFromThePoolThatFollowsTheContact) {
    Shove& rival = Rival("Rival", -1.0f);
    Run(0.5);
    EXPECT_THAT(Haptics::Played(), Contains(HapticPreset::Failure));
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    const HitVfx::HitData& entry = sparks->hitDatas.front();
    EXPECT_EQ(entry.hitTarget.Get(), rival.GetComponent<engine::BoxCollider>());
    ASSERT_FALSE(entry.ContactPoints().empty());
    // 0.5 is the threshold in force here; points at or above it are not kept.
    for (const auto& contact : entry.ContactPoints()) EXPECT_LT(contact.separation, 0.5f);

    // The effect of the spark kind, both of its systems, half size under the car and emitting.
    GameObject* root = entry.Root();
    // The plain pointer is kept so that the object can be compared after more steps, when the
    // entry is read from the list afresh.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Vorn::Managers::Pool::PoolElement>()->PoolId(), PoolID::CarFrictionVFX);
    EXPECT_EQ(entry.SparkleFX()->size(), 2u);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->transform().parent(), &sparks->transform());
    EXPECT_EQ(root->transform().localScale(), Vec3(0.5f));
    EXPECT_TRUE(Emitting(entry));
    // The effect now hangs under the car instead of the pool's parent, and the pool has to keep
    // track of such elements.
    EXPECT_THAT(pool->parentsChangedPoolObjects,
                Contains(engine::Ref<Vorn::Managers::Pool::PoolElement>(
                    root->GetComponent<Vorn::Managers::Pool::PoolElement>())));

    // At the centre of the latest points, looking along that point from the world origin.
    const Vec3 centre = HitVfx::GetCenterPoint(entry.ContactPoints());
    // The left face of the player's box lies at x = -0.5, which is where the rival touches. The
    // tolerance leaves room for the bodies overlapping slightly.
    EXPECT_NEAR(centre.x, kArena.x - 0.5f, 0.1f);
    EXPECT_NEAR(glm::distance(root->transform().position(), centre), 0.0f, 1e-4f);
    // The centre itself serves as the direction. At roughly (-0.5, 300, 0) that is almost straight
    // up, whatever way the car faces.
    const engine::Quat look = engine::Quaternion::LookRotation(centre, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_LT(engine::Quaternion::Angle(root->transform().rotation(), look), 0.01f);

    // The same effect stays as long as the contact lasts.
    Run(0.5);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    EXPECT_EQ(sparks->hitDatas.front().Root(), root);
    EXPECT_THAT(Haptics::Played(), ::testing::Each(HapticPreset::Failure));
    EXPECT_EQ(Haptics::Played().size(), 1u) << "one knock per contact, not per step";
}

TEST_F(HitVfxTest, WhenTheContactEndsTheSparksStopAtOnceAndTheEffectReturnsASecondLater) {
    Shove& rival = Rival("Rival", -1.0f);
    Run(0.5);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    // Sharing ownership of the array keeps it readable after the entry has left the list; a
    // reference to the entry would dangle.
    const std::shared_ptr<HitVfx::ParticleSystems> systems = sparks->hitDatas.front().SparkleFX();
    GameObject* root = sparks->hitDatas.front().Root();

    PullAway(rival);
    Run(0.1);
    EXPECT_THAT(sparks->hitDatas, IsEmpty());
    for (const auto& system : *systems) EXPECT_FALSE(system->emission.enabled);
    EXPECT_TRUE(root->activeSelf());
    const Vec3 lastPlace = root->transform().position();

    // This reaches about 0.9 s after the rival pulled away, just short of the release. The next
    // 0.2 s crosses the one-second mark.
    Run(0.8);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(root->transform().position(), lastPlace);
    Run(0.2);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(Queued(root));
}

TEST_F(HitVfxTest, AContactThatComesBackWhileItsEffectFadesTakesThatEffectUpAgain) {
    Shove& rival = Rival("Rival", -1.0f);
    Run(0.5);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    GameObject* root = sparks->hitDatas.front().Root();
    // Counted while one effect is out. Had the returning contact taken another from the pool, the
    // later count would be one lower.
    const size_t resting = pool->QueuedCount(PoolID::CarFrictionVFX);

    PullAway(rival);
    Run(0.1);
    ASSERT_THAT(sparks->hitDatas, IsEmpty());
    // Back in before the second is up: the same effect, emitting, and nothing more from the pool.
    rival.velocity = Vec3(2.0f, 0.0f, 0.0f);
    // The rival has moved off by about a unit, so it is put back at its starting distance. Contact
    // then resumes some 0.2 s after it ended, well within the second.
    rival.GetComponent<engine::Rigidbody>()->SetPosition(kArena + Vec3(-1.2f, 0.0f, 0.0f));
    Run(0.3);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    EXPECT_EQ(sparks->hitDatas.front().Root(), root);
    EXPECT_TRUE(Emitting(sparks->hitDatas.front()));
    EXPECT_EQ(pool->QueuedCount(PoolID::CarFrictionVFX), resting);
    // Its old release is void: it stays out while the contact lasts.
    Run(1.2);
    // About 1.6 s have passed since the first parting, so a release still pending from then would
    // have put the effect away by now.
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(sparks->hitDatas.front().Root(), root);

    // Let go for good, it rests under the pool's parent again.
    PullAway(rival);
    // Counted from this second parting, 1.2 s covers the full second of waiting.
    Run(1.2);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(Queued(root));
    EXPECT_EQ(root->transform().parent(), &pool->poolParent->transform());
}

TEST_F(HitVfxTest, TwoRivalsAtOnceHaveAnEffectEachAndEndingOneContactRemovesOnlyItsEntry) {
    Shove& left = Rival("Left", -1.0f);
    Shove& right = Rival("Right", 1.0f);
    Run(0.5);
    ASSERT_EQ(sparks->hitDatas.size(), 2u);
    EXPECT_NE(sparks->hitDatas[0].Root(), sparks->hitDatas[1].Root());
    EXPECT_FALSE(sparks->hitDatas[0] == sparks->hitDatas[1]);
    // Each rival's contact knocks once, so two contacts give two knocks.
    EXPECT_EQ(Haptics::Played().size(), 2u);

    PullAway(right);
    Run(0.2);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    // The remaining entry is identified by its collider, since its position in the list may change
    // when the other is removed.
    EXPECT_EQ(sparks->hitDatas.front().hitTarget.Get(), left.GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(Emitting(sparks->hitDatas.front()));
}

TEST_F(HitVfxTest, AContactThatBeginsTooFarKnocksButSparksOnlyOnceAPointIsCloseEnough) {
    // No contact of a resting press gets this deep.
    sparks->contactPointThreshold = -1.0f;
    Rival("Rival", -1.0f);
    Run(0.5);
    // The knock belongs to the start of the contact and does not ask how close the points are;
    // only the sparks do.
    EXPECT_THAT(Haptics::Played(), Contains(HapticPreset::Failure));
    EXPECT_THAT(sparks->hitDatas, IsEmpty());

    // The contact is still running, so it does not begin again. The entry must come from a report
    // during the contact, and the count of knocks stays at one.
    sparks->contactPointThreshold = 0.5f;
    Run(0.1);
    EXPECT_EQ(sparks->hitDatas.size(), 1u);
    EXPECT_EQ(Haptics::Played().size(), 1u);
}

TEST_F(HitVfxTest, ACarOnALayerItDoesNotListenToMakesNeitherSparksNorAKnock) {
    // The component listens to the car layer alone, so this rival is filtered out although its
    // body presses in just like the others.
    Shove& rival = Rival("Wall", -1.0f, game::layers::kDefault);
    Run(0.5);
    EXPECT_THAT(sparks->hitDatas, IsEmpty());
    EXPECT_THAT(Haptics::Played(), IsEmpty());
    // The end of an ignored contact must pass quietly too, with no entry there to remove.
    PullAway(rival);
    Run(0.2);
    EXPECT_THAT(Haptics::Played(), IsEmpty());
}

TEST_F(HitVfxTest, AnEffectLetGoByADisabledComponentStaysOutUntilTheLevelEnds) {
    Shove& rival = Rival("Rival", -1.0f);
    Run(0.5);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    GameObject* root = sparks->hitDatas.front().Root();
    PullAway(rival);
    Run(0.1);
    ASSERT_THAT(sparks->hitDatas, IsEmpty());
    // Disabled during the one-second wait, the component no longer carries out the release. After
    // 1.5 s the effect is still active.
    sparks->SetEnabled(false);
    Run(1.5);
    EXPECT_TRUE(root->activeSelf());

    // The pool takes back an effect that is still out by itself, without help from the component
    // that borrowed it: switched off, under the pool's parent and queued again.
    pool->ResetPool(nullptr);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->transform().parent(), &pool->poolParent->transform());
    EXPECT_TRUE(Queued(root));
}

// Reports made by hand, to put a point exactly on the threshold.
class HitVfxReportTest : public HitVfxTest {
protected:
    // The rival stands 5 units away and the tests here run no frames, so the only reports are
    // those passed in by hand. Collider and object stay the same throughout, which makes every
    // report concern the same contact.
    HitVfxReportTest() {
        rival = &Car("Rival", kArena + Vec3(-5.0f, 0.0f, 0.0f), game::layers::kCar);
        report.collider = rival->GetComponent<engine::BoxCollider>();
        report.gameObject = rival;
    }
    // Replaces the points of the previous report instead of adding to them. Each pair is a
    // position and its separation, where a negative separation means overlap.
    void Points(std::initializer_list<std::pair<Vec3, float>> points) {
        report.contacts.clear();
        for (const auto& [at, separation] : points) {
            engine::ContactPoint contact;
            contact.point = at;
            contact.separation = separation;
            contact.otherCollider = report.collider;
            report.contacts.push_back(contact);
        }
    }

    GameObject* rival = nullptr;
    engine::Collision report;
};

TEST_F(HitVfxReportTest, APointExactlyAtTheThresholdIsNotKeptAndOnlyCloserPointsAre) {
    // The comparison is strict: a separation of 0.5 is not below the threshold of 0.5, so no entry
    // is made.
    Points({{Vec3(1.0f), 0.5f}});
    sparks->UpdateHitDataList(report);
    EXPECT_THAT(sparks->hitDatas, IsEmpty());

    Points({{Vec3(1.0f), 0.5f}, {Vec3(2.0f), 0.4999f}, {Vec3(3.0f), -0.2f}, {Vec3(4.0f), 0.7f}});
    sparks->UpdateHitDataList(report);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    const auto& kept = sparks->hitDatas.front().ContactPoints();
    // 0.4999 and -0.2 pass, 0.5 and 0.7 do not, and the order of the report is kept. The centre is
    // the mean of the kept points, (2 + 3) / 2 = 2.5.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].point, Vec3(2.0f));
    EXPECT_EQ(kept[1].point, Vec3(3.0f));
    EXPECT_EQ(HitVfx::GetCenterPoint(kept), Vec3(2.5f));

    // A later report with no close point leaves the entry's points as they were.
    Points({{Vec3(9.0f), 0.6f}});
    sparks->UpdateHitDataList(report);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    EXPECT_EQ(sparks->hitDatas.front().ContactPoints().size(), 2u);
}

TEST_F(HitVfxReportTest, EntriesAreEqualByTheirFirstPointAndTheirEffectAndHashAlike) {
    Points({{Vec3(1.0f, 2.0f, 3.0f), 0.0f}});
    sparks->UpdateHitDataList(report);
    ASSERT_EQ(sparks->hitDatas.size(), 1u);
    const HitVfx::HitData& entry = sparks->hitDatas.front();

    HitVfx::HitData near(entry.hitTarget, entry.ContactPoints(), entry.SparkleFX());
    std::vector<engine::ContactPoint> moved = entry.ContactPoints();
    // Points are compared with a small tolerance: a shift of 5e-6 still counts as equal, while the
    // further 1e-4 below does not.
    moved[0].point.x += 5e-6f;
    near.SetContactPoints(moved);
    EXPECT_TRUE(near == entry);
    // The second entry has no target yet hashes the same, so the target takes no part in the hash.
    EXPECT_EQ(std::hash<HitVfx::HitData>()(entry), std::hash<HitVfx::HitData>()(HitVfx::HitData(
                                                       nullptr, entry.ContactPoints(), entry.SparkleFX())));

    moved[0].point.x += 1e-4f;
    near.SetContactPoints(moved);
    EXPECT_FALSE(near == entry);

    // Copying the array gives the same systems at a new address, and equality goes by the shared
    // array, not by its contents.
    const HitVfx::HitData otherEffect(entry.hitTarget, entry.ContactPoints(),
                                      std::make_shared<HitVfx::ParticleSystems>(*entry.SparkleFX()));
    EXPECT_FALSE(otherEffect == entry) << "the same systems in another array are another effect";
}

}  // namespace
