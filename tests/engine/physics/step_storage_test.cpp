// The room made ahead for a step's arrays, and the world whose island batches it can reserve: steps go
// to the bit as in Bullet's own world, room made between steps changes nothing, and a step within the
// room allocates nothing inside Bullet.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/internal/bullet_allocations.h"
#include "engine/physics/internal/dynamics_world.h"
#include "engine/physics/internal/solver_rows.h"
#include "engine/physics/internal/step_storage.h"

namespace engine::detail {
namespace {

// Boxes on a ground: a block of 6 × 6 × 4 touching boxes (one island of several hundred manifolds,
// more than a batch) and stacks of three apart from each other (many small islands, batched together).
class BoxScene {
public:
    BoxScene(bool own, int batchSize, bool splitIslands)
        : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
          dispatcher_(std::make_unique<ReservingDispatcher>(configuration_.get())),
          broadphase_(std::make_unique<btDbvtBroadphase>()),
          solver_(std::make_unique<PackedRowSolver>()),
          ground_(btVector3(0, 1, 0), 0),
          box_(btVector3(0.5f, 0.5f, 0.5f)) {
        if (own) {
            world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
        } else {
            world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                               solver_.get(), configuration_.get());
        }
        world_->getSolverInfo().m_minimumSolverBatchSize = batchSize;
        // As the engine's world does: a batch stops iterating on its residual, so batches solved
        // otherwise than Bullet's come out otherwise.
        world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-9f;
        world_->getSolverInfo().m_numIterations = 6;
        world_->getSimulationIslandManager()->setSplitIslands(splitIslands);
        Add(ground_, btVector3(0, 0, 0), 0.0f);
        for (int x = 0; x < 6; ++x) {
            for (int z = 0; z < 6; ++z) {
                for (int y = 0; y < 4; ++y) Add(box_, btVector3(x * 1.0f, 0.5f + y * 1.0f, z * 1.0f), 1.0f);
            }
        }
        for (int stack = 0; stack < 12; ++stack) {
            for (int y = 0; y < 3; ++y) {
                Add(box_, btVector3(20.0f + 4.0f * stack, 0.6f + y * 1.05f, 0.1f * y), 1.0f);
            }
        }
        // Something moving into the block, so that the islands change as the scene goes on.
        bodies_.back()->setLinearVelocity(btVector3(-20.0f, 0.0f, 0.0f));
    }
    ~BoxScene() {
        for (auto& body : bodies_) world_->removeRigidBody(body.get());
    }

    void Step() { world_->stepSimulation(1.0f / 100.0f, 0, 1.0f / 100.0f); }
    DynamicsWorld& own() { return static_cast<DynamicsWorld&>(*world_); }
    btDiscreteDynamicsWorld& world() { return *world_; }
    ReservingDispatcher& dispatcher() { return *dispatcher_; }
    PackedRowSolver& solver() { return *solver_; }
    const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }

private:
    void Add(btCollisionShape& shape, const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        bodies_.back()->setActivationState(DISABLE_DEACTIVATION);
        world_->addRigidBody(bodies_.back().get());
    }

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<ReservingDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<PackedRowSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btStaticPlaneShape ground_;
    btBoxShape box_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

bool SameBits(const btRigidBody& a, const btRigidBody& b) {
    const btTransform& x = a.getWorldTransform();
    const btTransform& y = b.getWorldTransform();
    return std::memcmp(&x, &y, sizeof x) == 0 &&
           std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)) == 0 &&
           std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)) == 0;
}

void MakeRoom(BoxScene& scene, int bodies) {
    const StepRoom room = StepRoom::For(bodies, bodies + 1);
    scene.dispatcher().ReserveManifolds(room.manifolds);
    ReservePairs(*scene.world().getPairCache(), nullptr, scene.dispatcher(), room.pairs);
    ReserveIslands(*scene.world().getSimulationIslandManager(), room.objects, room.manifolds);
    scene.own().ReserveBatches(room.objects, room.manifolds);
    scene.solver().Reserve(room.objects, room.contacts);
}

struct BatchCase {
    const char* name;
    int batchSize;
    bool splitIslands;
};

class DynamicsWorldTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(DynamicsWorldTest, StepsAsBulletsOwnWorldToTheBitWithRoomMadeBetweenSteps) {
    const BatchCase& c = GetParam();
    BoxScene bullet(false, c.batchSize, c.splitIslands);
    BoxScene own(true, c.batchSize, c.splitIslands);
    for (int step = 0; step < 240; ++step) {
        // Room made now and again while pairs, manifolds and islands are live.
        if (step == 1 || step == 60) MakeRoom(own, 200 + step);
        bullet.Step();
        own.Step();
        ASSERT_EQ(bullet.dispatcher().getNumManifolds(), own.dispatcher().getNumManifolds()) << "step " << step;
        for (size_t i = 0; i < bullet.bodies().size(); ++i) {
            ASSERT_TRUE(SameBits(*bullet.bodies()[i], *own.bodies()[i])) << "body " << i << " at step " << step;
        }
    }
    // The scene did settle into contact: the block alone holds hundreds of manifolds.
    EXPECT_GT(own.dispatcher().getNumManifolds(), 300);
}

INSTANTIATE_TEST_SUITE_P(Batches, DynamicsWorldTest,
                         ::testing::Values(BatchCase{"Batched", 128, true}, BatchCase{"EveryIsland", 1, true},
                                           BatchCase{"SmallBatches", 6, true},
                                           BatchCase{"OneIsland", 128, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepRoomTest, AStepWithinTheRoomAllocatesNothingInsideBullet) {
    InstallAllocationCounter();
    BoxScene scene(true, 128, true);
    scene.Step();
    MakeRoom(scene, int(scene.bodies().size()));
    const uint64_t before = BulletAllocations();
    for (int step = 0; step < 120; ++step) scene.Step();
    EXPECT_EQ(BulletAllocations(), before);
}

TEST(StepRoomTest, StandInPairsLeaveTheRealPairsInTheirOrder) {
    BoxScene scene(true, 128, true);
    scene.Step();
    btOverlappingPairCache& cache = *scene.world().getPairCache();
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
        pairs.emplace_back(pair.m_pProxy0->getUid(), pair.m_pProxy1->getUid());
    }
    ASSERT_GT(pairs.size(), 100u);
    ReservePairs(cache, nullptr, scene.dispatcher(), 4096);
    ASSERT_EQ(size_t(cache.getNumOverlappingPairs()), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = cache.getOverlappingPairArray()[int(i)];
        EXPECT_EQ(pair.m_pProxy0->getUid(), pairs[i].first);
        EXPECT_EQ(pair.m_pProxy1->getUid(), pairs[i].second);
        // Every pair is still found by its proxies after the cache's tables grew.
        EXPECT_EQ(cache.findPair(pair.m_pProxy0, pair.m_pProxy1), &pair);
    }
}

}  // namespace
}  // namespace engine::detail
