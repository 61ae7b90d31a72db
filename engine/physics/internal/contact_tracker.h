#pragma once
// Turns Bullet's contact manifolds into trigger and collision callbacks. After each step it collects the
// touching collider pairs, compares them with the pairs of the step before (enter, stay, exit), and
// delivers the callbacks in pair order, which is the same every run. A collider that leaves the world
// ends its pairs at once. All storage is kept from step to step.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/physics/collision.h"

namespace engine::detail {

class ColliderCore;

class ContactTracker {
public:
    ContactTracker();

    // Room for a step of `contacts` contact points among `pairs` pairs.
    void Reserve(int contacts, int pairs);
    void Collect(btDispatcher& dispatcher);
    void Deliver();
    // The collider leaves the world: its reported pairs end now, with exit callbacks when `report`.
    void Forget(const ColliderCore& collider, bool report);
    bool delivering() const { return delivering_ > 0; }
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Contact {
        uint64_t key;
        uint32_t order;  // keeps Bullet's order within a pair after sorting
        ColliderCore* a;
        ColliderCore* b;
        Vec3 point;
        Vec3 normal;  // toward `a` of the pair
        float separation;
        float impulse;
    };
    struct Pair {
        uint64_t key;
        ColliderCore* a;  // the collider with the lower serial
        ColliderCore* b;
        bool trigger;
        bool reported;  // its enter was delivered
        bool dead;      // one of its colliders left; never touched again
        uint32_t contactBegin;
        uint32_t contactCount;
    };
    enum class Event { Enter, Stay, Exit };

    void GroupContacts();
    void MergeWithPrevious();
    // With `leaving`, only the side that stays hears the exit now, while the leaving collider still
    // exists; the leaving side hears it at the next delivery, if it is still there and active then.
    void DeliverPair(Pair& pair, Event event, const ColliderCore* leaving = nullptr);
    // Delivers to one side; false once a collider of the pair is gone or the pair ended meanwhile.
    bool DeliverSide(Pair& pair, Event event, bool sideA, Collision& collision);
    void FillCollision(const Pair& pair, Event event, bool sideA, Collision& collision) const;
    void DeliverLateExits();

    struct LateExit {
        Ref<Collider> self;
        Ref<Collider> other;
        bool trigger;
    };
    std::vector<Contact> contacts_;
    std::vector<Pair> pairs_;     // this step's pairs, by key
    std::vector<Pair> previous_;  // the step before, while merging
    std::vector<Pair> leaving_;   // pairs that ended this step, waiting for their exit
    std::vector<LateExit> lateExits_;
    // One record per nesting level: a callback may end another pair, whose exit is delivered inside it.
    std::vector<std::unique_ptr<Collision>> scratch_;
    int delivering_ = 0;
};

}  // namespace engine::detail
