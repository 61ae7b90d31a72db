#pragma once
// Room made ahead for what one step of Bullet's world gathers: its pairs, manifolds, islands and solver
// rows live in arrays that grow whenever a step gathers more than any step before, which in a race
// happens whenever a pack of cars meets for the first time. The world makes room for a field of bodies
// as the bodies join (while a level loads), so that a running race allocates nothing.
//
// Room changes no result: pairs, manifolds and islands keep the order Bullet gives them whatever the
// size of the arrays that hold them.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// The room to make for a number of dynamic bodies among a number of collision objects. A race's steps
// peak at about four manifolds, five pairs and six contact rows per car (20 to 100 cars); these give
// each at least twice that.
struct StepRoom {
    int objects = 0;
    int manifolds = 0;
    int pairs = 0;
    int contacts = 0;  // contact points within a step's manifolds, and solver rows of each kind

    static StepRoom For(int bodies, int objects);
};

// Bullet's dispatcher, whose list of manifolds can be given room ahead.
class ReservingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void ReserveManifolds(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
};

// The pair cache keeps its array to itself: room is made by adding stand-in pairs at its end and taking
// them out again from the last, which leaves the real pairs where they were. `filter` is the cache's
// filter, set aside meanwhile (it would turn the stand-ins away).
void ReservePairs(btOverlappingPairCache& cache, btOverlapFilterCallback* filter, btDispatcher& dispatcher,
                  int pairs);

// The island manager keeps its lists to itself too: room is made by building the islands of a
// throwaway world of `bodies` bodies in one island and `manifolds` manifolds. Every step builds its
// islands afresh, so nothing of the throwaway world stays.
void ReserveIslands(btSimulationIslandManager& islands, int bodies, int manifolds);

}  // namespace engine::detail
