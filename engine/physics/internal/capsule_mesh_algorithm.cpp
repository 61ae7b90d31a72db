#include "engine/physics/internal/capsule_mesh_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <new>

#include "engine/physics/internal/capsule_contacts.h"

namespace engine::detail {

// Bullet's pool hands out blocks sized for its own algorithms.
static_assert(sizeof(CapsuleMeshAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// Visits the triangles near the capsule; the capsule's axis is in the mesh's space.
class CapsuleMeshCallback final : public btTriangleCallback {
public:
    CapsuleMeshCallback(CapsuleMeshAlgorithm& algorithm, const btCollisionObjectWrapper* capsule,
                        const btCollisionObjectWrapper* mesh, const btDispatcherInfo& info,
                        btManifoldResult* result, const btVector3& p, const btVector3& q, btScalar radius,
                        btScalar reach)
        : algorithm_(algorithm),
          capsule_(capsule),
          mesh_(mesh),
          info_(info),
          result_(result),
          p_(p),
          q_(q),
          radius_(radius),
          reach_(reach) {}

    void processTriangle(btVector3* v, int part, int index) override {
        CapsuleContact contacts[2];
        const int count = CapsuleTriangleContacts(p_, q_, radius_, reach_, v, contacts);
        if (count == 0) return;
        // Contacts are reported on the triangle, as Bullet's own route does, so that the internal-edge
        // correction sees which triangle they belong to.
        btTriangleShape triangle(v[0], v[1], v[2]);
        triangle.setMargin(0.0f);
        btCollisionObjectWrapper triangleWrap(mesh_, &triangle, mesh_->getCollisionObject(),
                                              mesh_->getWorldTransform(), part, index);
        const bool meshFirst = result_->getBody0Internal() == mesh_->getCollisionObject();
        const btCollisionObjectWrapper* saved = meshFirst ? result_->getBody0Wrap() : result_->getBody1Wrap();
        if (meshFirst) {
            result_->setBody0Wrap(&triangleWrap);
            result_->setShapeIdentifiersA(part, index);
        } else {
            result_->setBody1Wrap(&triangleWrap);
            result_->setShapeIdentifiersB(part, index);
        }
        if (count == kDeepPenetration) {
            General(&triangleWrap);
        } else {
            const btTransform& pose = mesh_->getWorldTransform();
            for (int i = 0; i < count; ++i) {
                result_->addContactPoint(pose.getBasis() * contacts[i].normal, pose(contacts[i].point),
                                         contacts[i].depth);
            }
        }
        if (meshFirst) {
            result_->setBody0Wrap(saved);
        } else {
            result_->setBody1Wrap(saved);
        }
    }

private:
    void General(const btCollisionObjectWrapper* triangle) {
        btCollisionAlgorithmConstructionInfo construction(algorithm_.m_dispatcher, 0);
        construction.m_manifold = algorithm_.manifold_;
        btCollisionAlgorithm* general =
            algorithm_.general_->CreateCollisionAlgorithm(construction, capsule_, triangle);
        general->processCollision(capsule_, triangle, info_, result_);
        general->~btCollisionAlgorithm();
        algorithm_.m_dispatcher->freeCollisionAlgorithm(general);
    }

    CapsuleMeshAlgorithm& algorithm_;
    const btCollisionObjectWrapper* capsule_;
    const btCollisionObjectWrapper* mesh_;
    const btDispatcherInfo& info_;
    btManifoldResult* result_;
    btVector3 p_;
    btVector3 q_;
    btScalar radius_;
    btScalar reach_;
};

CapsuleMeshAlgorithm::CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                           const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, bool swapped,
                                           btCollisionAlgorithmCreateFunc* general)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      manifold_(info.m_manifold),
      ownManifold_(false),
      swapped_(swapped),
      general_(general) {
    if (!manifold_) {
        const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
        const btCollisionObject* mesh = (swapped ? body0 : body1)->getCollisionObject();
        manifold_ = m_dispatcher->getNewManifold(capsule, mesh);
        ownManifold_ = true;
    }
}

CapsuleMeshAlgorithm::~CapsuleMeshAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownManifold_ && manifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleMeshAlgorithm));
    return new (memory) CapsuleMeshAlgorithm(info, body0, body1, m_swapped, general);
}

void CapsuleMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* meshWrap = swapped_ ? body0 : body1;
    if (capsuleWrap->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
        meshWrap->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return;
    }
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(meshWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform inMesh = meshWrap->getWorldTransform().inverseTimes(capsuleWrap->getWorldTransform());
    const btVector3 axis = inMesh.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btVector3 p = inMesh.getOrigin() + axis;
    const btVector3 q = inMesh.getOrigin() - axis;
    const btScalar radius = capsule->getRadius();
    const btScalar reach = radius + manifold_->getContactBreakingThreshold();
    btVector3 lo = p;
    btVector3 hi = p;
    lo.setMin(q);
    hi.setMax(q);
    lo -= btVector3(reach, reach, reach);
    hi += btVector3(reach, reach, reach);

    CapsuleMeshCallback callback(*this, capsuleWrap, meshWrap, info, result, p, q, radius, reach);
    mesh->processAllTriangles(&callback, lo, hi);
    if (ownManifold_) result->refreshContactPoints();
}

}  // namespace engine::detail
