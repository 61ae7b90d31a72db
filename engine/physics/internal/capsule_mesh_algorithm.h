#pragma once
// Contacts between a capsule and a triangle mesh. A car's capsule on the road touches several triangles
// every step, the race's most frequent collision; Bullet's general route builds a shape, a wrapper and a
// convex test for each triangle. This walks the mesh's tree once and works each triangle out exactly
// (capsule_contacts.h), handing only deep penetration to Bullet's general test.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

namespace engine::detail {

class CapsuleMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                         bool swapped, btCollisionAlgorithmCreateFunc* general);
    ~CapsuleMeshAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc final : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;  // convex against triangle, for deep penetration
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    friend class CapsuleMeshCallback;

    btPersistentManifold* manifold_;
    bool ownManifold_;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* general_;
};

}  // namespace engine::detail
