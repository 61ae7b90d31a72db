#pragma once
// Contacts between a capsule and a triangle mesh. A car's capsule on the road touches several triangles
// every step, the race's most frequent collision; Bullet's general route builds a shape, a wrapper and a
// convex test for each triangle. This walks the mesh's tree once and works each triangle out exactly
// (capsule_contacts.h), handing only deep penetration to Bullet's general test.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::detail {

// Lists of the mesh leaves around a capsule, lent to capsule-mesh pairs and taken back when a pair ends,
// so that pairs coming and going reuse them. Each holds up to kCapacity leaves and never grows.
class LeafLists {
public:
    static constexpr size_t kCapacity = 256;
    std::vector<int>* Take();
    void Give(std::vector<int>* list);

private:
    std::vector<std::unique_ptr<std::vector<int>>> all_;
    std::vector<std::vector<int>*> free_;
};

class CapsuleMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                         bool swapped, btCollisionAlgorithmCreateFunc* general, LeafLists* lists);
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
        LeafLists* lists = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    friend class CapsuleMeshCallback;

    // Visits the mesh's triangles whose boxes in its tree overlap lo..hi (in the mesh's space), in the
    // order the tree's own walk visits them, from the anchor when it can.
    void VisitTriangles(const btBvhTriangleMeshShape& mesh, btTriangleCallback& callback, const btVector3& lo,
                        const btVector3& hi);
    // Finds the smallest subtree holding every leaf that overlaps the anchor box, and lists those leaves.
    void Anchor(const btQuantizedBvh& tree, const unsigned short* lo, const unsigned short* hi);

    btPersistentManifold* manifold_;
    bool ownManifold_;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* general_;
    // A car's box moves a little each step; queries start at the anchor, the smallest subtree of the mesh's
    // tree that holds every leaf overlapping the anchor box, a box around the car with room to move in.
    // While the car's box stays inside the anchor box, no leaf outside the subtree can overlap it, so the
    // walk from the anchor visits exactly the triangles the walk from the root would, in the same order.
    // Boxes are in the tree's quantized units; -1: no anchor yet.
    int anchor_ = -1;
    unsigned short anchorLo_[3] = {0, 0, 0};
    unsigned short anchorHi_[3] = {0, 0, 0};
    // The leaves overlapping the anchor box, in the tree's order: a query inside that box overlaps only
    // leaves of the list, so testing them in turn finds the triangles the walk finds, in the same order,
    // without visiting the inner nodes. Unusable (the subtree is walked) when more leaves overlap than a
    // list holds.
    LeafLists* lists_;
    std::vector<int>* leaves_ = nullptr;
    bool leavesListed_ = false;
};

}  // namespace engine::detail
