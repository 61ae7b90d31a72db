#include "engine/physics/internal/single_child_compound_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

namespace engine::detail {

// Bullet's pool hands out blocks sized for its own algorithms.
static_assert(sizeof(SingleChildCompoundAlgorithm) <= sizeof(btConvexConvexAlgorithm));

namespace {

const btCompoundShape* CompoundOf(const btCollisionObjectWrapper* wrap) {
    const btCollisionShape* shape = wrap->getCollisionShape();
    return shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
}

bool SingleChild(const btCollisionObjectWrapper* wrap) {
    const btCompoundShape* compound = CompoundOf(wrap);
    return !compound || compound->getNumChildShapes() == 1;
}

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 12) == 0; }

bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

// The world pose of a body's only child. A car meets the road, the barriers and other cars in several
// pairs a step, and each pair would multiply the same two poses again: a small table keeps the last
// products, by body, and an entry serves while both poses are those it was made from, bit for bit, so
// the pose handed on is the very same product.
const btTransform& ChildWorldPose(const btCollisionObjectWrapper* wrap, const btCompoundShape& compound) {
    struct Entry {
        btTransform world;
        btTransform child;
        btTransform product;
        bool made = false;
    };
    static thread_local std::array<Entry, 64> table;
    const auto key = reinterpret_cast<uintptr_t>(wrap->getCollisionObject());
    Entry& entry = table[size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 58)];
    const btTransform& world = wrap->getWorldTransform();
    const btTransform& child = compound.getChildTransform(0);
    if (!entry.made || !SameBits(entry.world, world) || !SameBits(entry.child, child)) {
        entry.world = world;
        entry.child = child;
        entry.product = world * child;
        entry.made = true;
    }
    return entry.product;
}

// One side as the child algorithm sees it: a compound's only child at its pose in the world, or the side
// itself.
class Side {
public:
    explicit Side(const btCollisionObjectWrapper* wrap) : top_(wrap) {
        if (const btCompoundShape* compound = CompoundOf(wrap)) {
            world_ = ChildWorldPose(wrap, *compound);
            // The child's pose within the body, as Bullet's compound algorithm hands it on.
            const btTransform* childPose = &compound->getChildTransform(0);
            if (wrap->m_preTransform) {
                childPose_ = *childPose * *wrap->m_preTransform;
                childPose = &childPose_;
            }
            child_.emplace(wrap, compound->getChildShape(0), wrap->getCollisionObject(), world_, *childPose, -1, 0);
        }
    }
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    bool compound() const { return child_.has_value(); }
    const btCollisionObjectWrapper* wrap() const { return child_ ? &*child_ : top_; }
    void Aabb(btVector3& lo, btVector3& hi) const {
        wrap()->getCollisionShape()->getAabb(wrap()->getWorldTransform(), lo, hi);
    }

private:
    const btCollisionObjectWrapper* top_;
    btTransform world_;
    btTransform childPose_;
    // A wrapper can be neither copied nor assigned: it is built in place.
    std::optional<btCollisionObjectWrapper> child_;
};

}  // namespace

SingleChildCompoundAlgorithm::SingleChildCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                           const btCollisionObjectWrapper* body0,
                                                           const btCollisionObjectWrapper* body1,
                                                           btCollisionAlgorithmCreateFunc* general)
    : btActivatingCollisionAlgorithm(info, body0, body1), generalFunc_(general), sharedManifold_(info.m_manifold) {}

SingleChildCompoundAlgorithm::~SingleChildCompoundAlgorithm() {
    Destroy(m_dispatcher, child_);
    Destroy(m_dispatcher, general_);
}

void SingleChildCompoundAlgorithm::Destroy(btDispatcher* dispatcher, btCollisionAlgorithm*& algorithm) {
    if (!algorithm) return;
    algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(algorithm);
    algorithm = nullptr;
}

btCollisionAlgorithm* SingleChildCompoundAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SingleChildCompoundAlgorithm));
    return new (memory) SingleChildCompoundAlgorithm(info, body0, body1, general);
}

void SingleChildCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                    const btCollisionObjectWrapper* body1,
                                                    const btDispatcherInfo& info, btManifoldResult* result) {
    if (!general_ && (!SingleChild(body0) || !SingleChild(body1))) {
        // A body built again with other children; Bullet's algorithm takes the pair from here on.
        Destroy(m_dispatcher, child_);
        btCollisionAlgorithmConstructionInfo construction(m_dispatcher, 0);
        construction.m_manifold = sharedManifold_;
        general_ = generalFunc_->CreateCollisionAlgorithm(construction, body0, body1);
    }
    if (general_) {
        general_->processCollision(body0, body1, info, result);
        return;
    }

    const Side side0(body0);
    const Side side1(body1);
    // As Bullet's compound algorithms do: the child's points are brought up to date before the new ones.
    if (child_) {
        // One list for every pair, kept for the whole run: a pair made in the middle of a race (two cars
        // meeting) then allocates nothing to gather its child's manifolds.
        static thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        child_->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            if (manifolds[m]->getNumContacts() == 0) continue;
            result->setPersistentManifold(manifolds[m]);
            result->refreshContactPoints();
            result->setPersistentManifold(nullptr);
        }
    }

    btVector3 lo0, hi0, lo1, hi1;
    side0.Aabb(lo0, hi0);
    side1.Aabb(lo1, hi1);
    const btScalar reach = result->m_closestPointDistanceThreshold;
    lo0 -= btVector3(reach, reach, reach);
    hi0 += btVector3(reach, reach, reach);
    if (!TestAabbAgainstAabb2(lo0, hi0, lo1, hi1)) {
        // Apart: the child's algorithm and its points go, as Bullet's compound algorithms drop theirs.
        Destroy(m_dispatcher, child_);
        return;
    }

    // The child algorithm takes the compound's child first when only one side is a compound.
    const bool childFirst = side0.compound() || !side1.compound();
    const btCollisionObjectWrapper* first = childFirst ? side0.wrap() : side1.wrap();
    const btCollisionObjectWrapper* second = childFirst ? side1.wrap() : side0.wrap();
    if (!child_) child_ = m_dispatcher->findAlgorithm(first, second, sharedManifold_, BT_CONTACT_POINT_ALGORITHMS);

    // The result reports the child with its index, on whichever side the result holds its body.
    const btCollisionObjectWrapper* saved0 = result->getBody0Wrap();
    const btCollisionObjectWrapper* saved1 = result->getBody1Wrap();
    for (const Side* side : {&side0, &side1}) {
        if (!side->compound()) continue;
        if (result->getBody0Internal() == side->wrap()->getCollisionObject()) {
            result->setBody0Wrap(side->wrap());
            result->setShapeIdentifiersA(-1, 0);
        } else {
            result->setBody1Wrap(side->wrap());
            result->setShapeIdentifiersB(-1, 0);
        }
    }
    child_->processCollision(first, second, info, result);
    result->setBody0Wrap(saved0);
    result->setBody1Wrap(saved1);
}

btScalar SingleChildCompoundAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                             const btDispatcherInfo& info,
                                                             btManifoldResult* result) {
    // Bodies step without continuous collision; only a general algorithm may have something to say.
    return general_ ? general_->calculateTimeOfImpact(body0, body1, info, result) : btScalar(1);
}

void SingleChildCompoundAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (child_) child_->getAllContactManifolds(manifolds);
    if (general_) general_->getAllContactManifolds(manifolds);
}

}  // namespace engine::detail
