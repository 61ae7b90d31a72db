/*
 * Turns a capsule and a mesh into contact points on one persistent manifold. processCollision
 * moves the capsule's axis into the mesh's space and puts a box around it, VisitTriangles finds
 * the triangles whose tree boxes overlap that box, and CapsuleMeshCallback tests them and reports
 * the hits in world space. Between steps an algorithm keeps an anchor subtree and a leaf list
 * borrowed from LeafLists; Anchor renews both when the box leaves the anchor box or the mesh
 * changes. The LeafLists object must outlive the algorithms using it, because their destructor
 * hands the list back.
 */
#include "engine/physics/internal/capsule_mesh_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

#include "engine/physics/internal/capsule_contacts.h"

namespace engine::detail {

// Bullet's pool hands out blocks sized for its own algorithms.
static_assert(sizeof(CapsuleMeshAlgorithm) <= sizeof(btConvexConvexAlgorithm));

namespace {

// How far the anchor box reaches beyond the car's box on every side: a car at race speed moves about
// half a unit per step, so an anchor serves several steps, while its subtree stays small.
constexpr btScalar kAnchorRoom = 2.0f;

// A leaf stores a triangle index where an inner node stores its escape index, so a leaf has to be
// told apart first. An inner node with two leaf children has an escape index of 3: itself and both
// leaves.
int SubtreeSize(const btQuantizedBvhNode& node) { return node.isLeafNode() ? 1 : node.getEscapeIndex(); }

// Both boxes must be quantized by the same tree, or the integers don't compare. Touching bounds
// count as inside.
bool Inside(const unsigned short* lo, const unsigned short* hi, const unsigned short* outerLo,
            const unsigned short* outerHi) {
    for (int i = 0; i < 3; ++i) {
        if (lo[i] < outerLo[i] || hi[i] > outerHi[i]) return false;
    }
    return true;
}

}  // namespace

// A new list gets its full capacity at once, so filling it up to kCapacity never moves its
// elements or allocates. The list stays owned by all_; the borrower must return it with Give and
// not delete it.
std::vector<ListedLeaf>* LeafLists::Take() {
    if (free_.empty()) {
        all_.push_back(std::make_unique<std::vector<ListedLeaf>>());
        all_.back()->reserve(kCapacity);
        // Room for every list in existence is set aside here, so the push_back in Give never has
        // to allocate, even when all the lists come back together.
        free_.reserve(all_.size());
        return all_.back().get();
    }
    std::vector<ListedLeaf>* list = free_.back();
    free_.pop_back();
    return list;
}

void LeafLists::Give(std::vector<ListedLeaf>* list) {
    if (!list) return;
    // Clearing drops the old mesh's leaves but keeps the storage for the next borrower.
    list->clear();
    free_.push_back(list);
}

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

    // Takes corners read afresh, from the subtree walk or from Bullet's own traversal. The
    // triangle's shape and wrapper are built in Report, so a miss costs nothing beyond the contact
    // test.
    void processTriangle(btVector3* v, int part, int index) override {
        CapsuleContact contacts[2];
        const int count = CapsuleTriangleContacts(p_, q_, radius_, reach_, v, contacts);
        if (count != 0) Report(v, part, index, count, contacts);
    }

    void processPrepared(const TriangleFrame& triangle, int part, int index) {
        CapsuleContact contacts[2];
        const int count = CapsuleTriangleContacts(p_, q_, radius_, reach_, triangle, contacts);
        if (count != 0) Report(triangle.v, part, index, count, contacts);
    }

private:
    void Report(const btVector3* v, int part, int index, int count, const CapsuleContact* contacts) {
        // Contacts are reported on the triangle, as Bullet's own route does, so that the internal-edge
        // correction sees which triangle they belong to.
        btTriangleShape triangle(v[0], v[1], v[2]);
        // The exact test measures from the bare triangle. Bullet's default margin would thicken it
        // in the general test, and the two routes would disagree about depth.
        triangle.setMargin(0.0f);
        btCollisionObjectWrapper triangleWrap(mesh_, &triangle, mesh_->getCollisionObject(),
                                              mesh_->getWorldTransform(), part, index);
        // The result's body order is read from the result itself, by object, because it decides
        // which wrapper and which identifiers belong to the mesh.
        const bool meshFirst = result_->getBody0Internal() == mesh_->getCollisionObject();
        const btCollisionObjectWrapper* saved = meshFirst ? result_->getBody0Wrap() : result_->getBody1Wrap();
        if (meshFirst) {
            result_->setBody0Wrap(&triangleWrap);
            result_->setShapeIdentifiersA(part, index);
        } else {
            result_->setBody1Wrap(&triangleWrap);
            result_->setShapeIdentifiersB(part, index);
        }
        // The count is negative here, so it must be caught before the loop below, which would
        // otherwise report nothing for the deepest overlaps.
        if (count == kDeepPenetration) {
            General(&triangleWrap);
        } else {
            // Contacts were worked out in the mesh's space. The normal is only rotated, while the
            // point is rotated and moved.
            const btTransform& pose = mesh_->getWorldTransform();
            for (int i = 0; i < count; ++i) {
                result_->addContactPoint(pose.getBasis() * contacts[i].normal, pose(contacts[i].point),
                                         contacts[i].depth);
            }
        }
        // triangleWrap lives on this stack frame, so the result must get its former wrapper back
        // before returning, or it would keep a dangling pointer for the next triangle.
        if (meshFirst) {
            result_->setBody0Wrap(saved);
        } else {
            result_->setBody1Wrap(saved);
        }
    }

    // Runs Bullet's convex test for one triangle. It is given this pair's manifold, so its points
    // join those of the exact test. general_ must be set, since it is used without a check.
    void General(const btCollisionObjectWrapper* triangle) {
        btCollisionAlgorithmConstructionInfo construction(algorithm_.m_dispatcher, 0);
        construction.m_manifold = algorithm_.manifold_;
        btCollisionAlgorithm* general =
            algorithm_.general_->CreateCollisionAlgorithm(construction, capsule_, triangle);
        general->processCollision(capsule_, triangle, info_, result_);
        // The object was built in memory from the dispatcher, so it is destroyed by hand and its
        // block returned; delete would be wrong here.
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
                                           btCollisionAlgorithmCreateFunc* general, LeafLists* lists)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      manifold_(info.m_manifold),
      ownManifold_(false),
      swapped_(swapped),
      general_(general),
      lists_(lists) {
    // Without a pool leaves_ stays null, and VisitTriangles walks the anchor's subtree instead of
    // a list.
    if (lists_) leaves_ = lists_->Take();
    if (!manifold_) {
        const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
        const btCollisionObject* mesh = (swapped ? body0 : body1)->getCollisionObject();
        // The capsule goes first whatever order the bodies came in, so the manifold's second body
        // is the mesh, the one the contact normals point away from.
        manifold_ = m_dispatcher->getNewManifold(capsule, mesh);
        ownManifold_ = true;
    }
}

CapsuleMeshAlgorithm::~CapsuleMeshAlgorithm() {
    // A manifold passed in by the creator is borrowed: it is neither released here nor listed by
    // getAllContactManifolds.
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    if (lists_) lists_->Give(leaves_);
}

void CapsuleMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownManifold_ && manifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The block comes from the dispatcher, so the object is built in place; the size assertion
    // above keeps it within a pool block.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleMeshAlgorithm));
    return new (memory) CapsuleMeshAlgorithm(info, body0, body1, m_swapped, general, lists);
}

void CapsuleMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* meshWrap = swapped_ ? body0 : body1;
    // The casts below are unchecked, so any other pair of shapes leaves here without contacts.
    if (capsuleWrap->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
        meshWrap->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return;
    }
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(meshWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform inMesh = meshWrap->getWorldTransform().inverseTimes(capsuleWrap->getWorldTransform());
    // The half height covers the straight part without the round caps, so p and q are the centres
    // of the caps.
    const btVector3 axis = inMesh.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btVector3 p = inMesh.getOrigin() + axis;
    const btVector3 q = inMesh.getOrigin() - axis;
    const btScalar radius = capsule->getRadius();
    // The threshold lets near misses through as contacts with positive distance. With radius 1,
    // half height 2 along x and threshold 0.02, reach is 1.02, and a capsule at the origin gets a
    // box of 3.02 either way in x and 1.02 in y and z.
    const btScalar reach = radius + manifold_->getContactBreakingThreshold();
    btVector3 lo = p;
    btVector3 hi = p;
    lo.setMin(q);
    hi.setMax(q);
    lo -= btVector3(reach, reach, reach);
    hi += btVector3(reach, reach, reach);

    CapsuleMeshCallback callback(*this, capsuleWrap, meshWrap, info, result, p, q, radius, reach);
    VisitTriangles(*mesh, callback, lo, hi);
    // Refreshing drops points that have drifted apart since they were added. It follows the visit
    // so that this step's contacts are in place.
    if (ownManifold_) result->refreshContactPoints();
}

void CapsuleMeshAlgorithm::Anchor(const btQuantizedBvh& tree, const unsigned short* lo,
                                  const unsigned short* hi) {
    const auto& nodes = const_cast<btQuantizedBvh&>(tree).getQuantizedNodeArray();
    const int end = SubtreeSize(nodes[0]);
    // The overlapping leaves, as the walk from the root finds them: the first and the last.
    int first = -1;
    int last = -1;
    // The new list is written beside the old one, so that leaves both hold keep their prepared triangles;
    // both are in the tree's order.
    std::vector<ListedLeaf>* old = leavesListed_ ? leaves_ : nullptr;
    // A second list is borrowed for the length of this call, so the pool needs one more than the
    // number of live pairs.
    std::vector<ListedLeaf>* fresh = leaves_ ? lists_->Take() : nullptr;
    size_t kept = 0;
    leavesListed_ = fresh != nullptr;
    for (int i = 0; i < end;) {
        const btQuantizedBvhNode& node = nodes[i];
        const bool overlap =
            testQuantizedAabbAgainstQuantizedAabb(lo, hi, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
        if (overlap && node.isLeafNode()) {
            if (first < 0) first = i;
            last = i;
            // Both lists rise by node index, so one forward pass merges them. If the old list
            // holds 3, 7 and 9 and the walk finds 7 and 8, then 3 is skipped, 7 is copied with its
            // prepared frame, and 8 starts unprepared.
            if (leavesListed_ && fresh->size() < LeafLists::kCapacity) {
                while (old && kept < old->size() && (*old)[kept].node < i) ++kept;
                if (old && kept < old->size() && (*old)[kept].node == i) {
                    fresh->push_back((*old)[kept]);
                } else {
                    fresh->push_back(ListedLeaf{i, false, {}});
                }
            } else {
                // One leaf beyond the capacity makes the list incomplete, so it is given up. The
                // walk still goes on, because first and last must cover all overlapping leaves.
                leavesListed_ = false;
            }
        }
        // A missed inner node is skipped with its whole subtree: at node 4 with an escape index of
        // 5, the walk goes on at 9.
        i += (overlap || node.isLeafNode()) ? 1 : node.getEscapeIndex();
    }
    if (fresh) {
        // The old list is returned only after the merge, since Give clears it.
        lists_->Give(leaves_);
        leaves_ = fresh;
    }
    // Nodes are stored depth first, a subtree as one run: the anchor is the deepest node whose run holds
    // both; with none overlapping, any subtree is right, and a single leaf costs least.
    int anchor = 0;
    if (first < 0) {
        while (!nodes[anchor].isLeafNode()) ++anchor;
    } else {
        while (!nodes[anchor].isLeafNode()) {
            const int left = anchor + 1;
            // The left child follows its parent directly and the right child follows the left's
            // run. With the left at 1 and size 3, the right is at 4: leaves 2 to 3 lead left, 5 to
            // 6 lead right, and 2 to 5 stop here.
            const int right = left + SubtreeSize(nodes[left]);
            if (last < right) {
                anchor = left;
            } else if (first >= right) {
                anchor = right;
            } else {
                break;
            }
        }
    }
    anchor_ = anchor;
    for (int i = 0; i < 3; ++i) {
        anchorLo_[i] = lo[i];
        anchorHi_[i] = hi[i];
    }
}

void CapsuleMeshAlgorithm::VisitTriangles(const btBvhTriangleMeshShape& mesh, CapsuleMeshCallback& callback,
                                          const btVector3& lo, const btVector3& hi) {
    auto& shape = const_cast<btBvhTriangleMeshShape&>(mesh);
    const btOptimizedBvh* tree = shape.getOptimizedBvh();
    const btStridingMeshInterface* triangles = mesh.getMeshInterface();
    // The direct route below needs quantized boxes and reads sub-part 0 only. Other meshes go
    // through Bullet's own traversal with the same callback.
    if (!tree || !const_cast<btOptimizedBvh*>(tree)->isQuantized() || !triangles ||
        triangles->getNumSubParts() != 1) {
        mesh.processAllTriangles(&callback, lo, hi);
        return;
    }
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0;
    int vertexStride = 0;
    int indexStride = 0;
    int faceCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    PHY_ScalarType indexType = PHY_INTEGER;
    triangles->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride,
                                                &indexBase, indexStride, faceCount, indexType, 0);
    if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) {
        // The lock must be released on this way out too, before Bullet's traversal takes its own.
        triangles->unLockReadOnlyVertexBase(0);
        mesh.processAllTriangles(&callback, lo, hi);
        return;
    }

    unsigned short queryLo[3];
    unsigned short queryHi[3];
    // The last argument picks the rounding: lower bounds go down and upper bounds go up, so the
    // quantized box never loses part of the real one.
    tree->quantizeWithClamp(queryLo, lo, 0);
    tree->quantizeWithClamp(queryHi, hi, 1);
    const btVector3& scaling = triangles->getScaling();
    if (anchoredMesh_ != &mesh || anchoredScaling_ != scaling) {
        // Another mesh (or the same one scaled): nothing found for the last one holds.
        anchor_ = -1;
        // Node indices mean nothing in another tree; were the old list kept, Anchor could match a
        // node by number and reuse another mesh's triangle.
        leavesListed_ = false;
        anchoredMesh_ = &mesh;
        anchoredScaling_ = scaling;
    }
    // A box spanning 10 to 12 on an axis gets an anchor box from 8 to 14, and later queries within
    // that reuse it.
    if (anchor_ < 0 || !Inside(queryLo, queryHi, anchorLo_, anchorHi_)) {
        unsigned short roomLo[3];
        unsigned short roomHi[3];
        const btVector3 room(kAnchorRoom, kAnchorRoom, kAnchorRoom);
        tree->quantizeWithClamp(roomLo, lo - room, 0);
        tree->quantizeWithClamp(roomHi, hi + room, 1);
        Anchor(*tree, roomLo, roomHi);
    }

    // The walk of the tree's own stackless traversal, over the anchor's run of nodes only; triangles are
    // read as the tree's own callback reads them (the mesh's scaling applied).
    const auto& nodes = const_cast<btOptimizedBvh*>(tree)->getQuantizedNodeArray();
    btVector3 corners[3];
    auto read = [&](const btQuantizedBvhNode& node) {
        // Strides are in bytes, so the offsets are added to byte pointers before the cast.
        const auto* index = reinterpret_cast<const int*>(indexBase + node.getTriangleIndex() * indexStride);
        for (int k = 2; k >= 0; --k) {
            const auto* at = reinterpret_cast<const float*>(vertexBase + index[k] * vertexStride);
            corners[k].setValue(at[0] * scaling.getX(), at[1] * scaling.getY(), at[2] * scaling.getZ());
        }
    };
    auto visit = [&](const btQuantizedBvhNode& node) {
        read(node);
        callback.processTriangle(corners, node.getPartId(), node.getTriangleIndex());
    };
    if (leavesListed_) {
        // Taken by reference, so that a frame prepared here stays in the list for later steps.
        for (ListedLeaf& leaf : *leaves_) {
            const btQuantizedBvhNode& node = nodes[leaf.node];
            // The list covers the roomier anchor box, so its leaves still have to be tested
            // against this step's box.
            if (!testQuantizedAabbAgainstQuantizedAabb(queryLo, queryHi, node.m_quantizedAabbMin,
                                                       node.m_quantizedAabbMax)) {
                continue;
            }
            if (!leaf.prepared) {
                read(node);
                PrepareTriangle(corners, leaf.frame);
                leaf.prepared = true;
            }
            callback.processPrepared(leaf.frame, node.getPartId(), node.getTriangleIndex());
        }
    } else {
        const int end = anchor_ + SubtreeSize(nodes[anchor_]);
        // The anchor's own box is tested first, so a query that misses it ends the walk at once.
        for (int i = anchor_; i < end;) {
            const btQuantizedBvhNode& node = nodes[i];
            const bool overlap = testQuantizedAabbAgainstQuantizedAabb(
                queryLo, queryHi, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
            if (overlap && node.isLeafNode()) visit(node);
            i += (overlap || node.isLeafNode()) ? 1 : node.getEscapeIndex();
        }
    }
    triangles->unLockReadOnlyVertexBase(0);
}

}  // namespace engine::detail
