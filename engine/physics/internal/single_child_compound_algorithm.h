#pragma once
// Contacts of a body whose compound holds one shape, as every car's does: Bullet's compound algorithms
// walk a tree of children, keep arrays of child algorithms (and, between two compounds, a hashed cache of
// child pairs) every step, all for a single child. This goes straight to the child's own algorithm, with
// the child's pose and identifiers exactly as Bullet's compound algorithms give them, so the contacts are
// the same. A compound with any other number of children is handed to Bullet's own algorithm.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

namespace engine::detail {

class SingleChildCompoundAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SingleChildCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                 btCollisionAlgorithmCreateFunc* general);
    ~SingleChildCompoundAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registered for every pair with a compound on either side; `general` is Bullet's own for the pair.
    struct CreateFunc final : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    static void Destroy(btDispatcher* dispatcher, btCollisionAlgorithm*& algorithm);

    btCollisionAlgorithmCreateFunc* generalFunc_;
    btPersistentManifold* sharedManifold_;
    // The child's algorithm, while the child's box overlaps the other side's.
    btCollisionAlgorithm* child_ = nullptr;
    // Bullet's compound algorithm, once a side held other than one child.
    btCollisionAlgorithm* general_ = nullptr;
};

}  // namespace engine::detail
