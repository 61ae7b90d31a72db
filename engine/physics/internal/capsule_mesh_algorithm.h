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

#include "engine/physics/internal/capsule_contacts.h"

namespace engine::detail {

// A leaf of the mesh's tree near a capsule, with its triangle worked out the first time the capsule's box
// reaches it (the triangle's corners and directions stay the same while the pair lasts).
struct ListedLeaf {
    int node = 0;
    bool prepared = false;
    TriangleFrame frame;
};

// Lists of the mesh leaves around a capsule, lent to capsule-mesh pairs and taken back when a pair ends,
// so that pairs coming and going reuse them. Each holds up to kCapacity leaves and never grows.
class LeafLists {
public:
    static constexpr size_t kCapacity = 256;
    std::vector<ListedLeaf>* Take();
    void Give(std::vector<ListedLeaf>* list);

private:
    std::vector<std::unique_ptr<std::vector<ListedLeaf>>> all_;
    std::vector<std::vector<ListedLeaf>*> free_;
};

class CapsuleMeshCallback;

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
    void VisitTriangles(const btBvhTriangleMeshShape& mesh, CapsuleMeshCallback& callback, const btVector3& lo,
                        const btVector3& hi);
    // Finds the smallest subtree holding every leaf that overlaps the anchor box, and lists those leaves
    // (keeping the triangles already worked out of leaves the last list held).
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
    // The mesh and scaling the anchor and the prepared triangles belong to.
    const btBvhTriangleMeshShape* anchoredMesh_ = nullptr;
    btVector3 anchoredScaling_{0.0f, 0.0f, 0.0f};
    unsigned short anchorLo_[3] = {0, 0, 0};
    unsigned short anchorHi_[3] = {0, 0, 0};
    // The leaves overlapping the anchor box, in the tree's order: a query inside that box overlaps only
    // leaves of the list, so testing them in turn finds the triangles the walk finds, in the same order,
    // without visiting the inner nodes, each triangle worked out once (its corners, face and edge
    // directions) and tested against the capsule with the same arithmetic as a triangle read afresh.
    // Unusable (the subtree is walked) when more leaves overlap than a list holds.
    LeafLists* lists_;
    std::vector<ListedLeaf>* leaves_ = nullptr;
    bool leavesListed_ = false;
};

}  // namespace engine::detail
