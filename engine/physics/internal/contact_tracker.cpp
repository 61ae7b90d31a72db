/*
 * Collect reads the manifolds after a step into a flat contact list, sorts it by pair key, groups
 * it into pairs and compares those with the pairs of the step before. Deliver then sends late
 * exits first, then the exits of pairs that ended, then enters and stays. Forget may run at any
 * time, even inside a callback, so pairs are marked dead rather than erased, which keeps the
 * indices of the running loops valid.
 */
#include "engine/physics/internal/contact_tracker.h"

#include <algorithm>

#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/overlap_filter.h"
#include "engine/physics/physics.h"

namespace engine::detail {
namespace {

// An object with its own collider answers at once; otherwise the contact's index picks the
// collider from the body's `solid` list. An index outside the list gives nullptr, and Collect
// skips the point.
ColliderCore* Resolve(const ObjectTag& tag, int index) {
    if (tag.collider) return tag.collider;
    if (!tag.body || index < 0 || size_t(index) >= tag.body->solid.size()) return nullptr;
    return tag.body->solid[size_t(index)];
}

}  // namespace

ContactTracker::ContactTracker() {
    contacts_.reserve(256);
    pairs_.reserve(64);
    previous_.reserve(64);
    leaving_.reserve(16);
    lateExits_.reserve(16);
    for (int i = 0; i < 2; ++i) {
        scratch_.push_back(std::make_unique<Collision>());
        scratch_.back()->contacts.reserve(16);
    }
}

void ContactTracker::Reserve(int contacts, int pairs) {
    contacts_.reserve(size_t(contacts));
    pairs_.reserve(size_t(pairs));
    previous_.reserve(size_t(pairs));
    leaving_.reserve(size_t(pairs));
    lateExits_.reserve(size_t(pairs));
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    contacts_.clear();
    leaving_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const ObjectTag* tag0 = OverlapFilter::TagOf(manifold->getBody0());
        const ObjectTag* tag1 = OverlapFilter::TagOf(manifold->getBody1());
        if (!tag0 || !tag1) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // A positive distance is a gap, so points that are close but not yet touching count
            // only up to this offset.
            if (point.getDistance() > Physics::kContactOffset) continue;
            ColliderCore* c0 = Resolve(*tag0, point.m_index0);
            ColliderCore* c1 = Resolve(*tag1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet's normal points from body 1 toward body 0.
            Vec3 normal = FromBt(point.m_normalWorldOnB);
            // The lower serial becomes `a` whatever order Bullet used: serials 7 and 3 give a = 3,
            // b = 7 and the key (3 << 32) | 7. The normal turns with the swap, so it still points
            // toward `a`.
            const bool flip = c0->serial > c1->serial;
            ColliderCore* a = flip ? c1 : c0;
            ColliderCore* b = flip ? c0 : c1;
            contacts_.push_back(
                Contact{(uint64_t(a->serial) << 32) | b->serial, uint32_t(contacts_.size()), a, b,
                        (FromBt(point.m_positionWorldOnA) + FromBt(point.m_positionWorldOnB)) * 0.5f,
                        flip ? -normal : normal, point.getDistance(), point.getAppliedImpulse()});
        }
    }
    // Grouping needs equal keys side by side, and the merge needs them ascending. std::sort is not
    // stable, hence the tie-break on `order`.
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& x, const Contact& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    GroupContacts();
    MergeWithPrevious();
}

void ContactTracker::GroupContacts() {
    previous_.swap(pairs_);
    pairs_.clear();
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const Contact& c = contacts_[i];
        // A new key opens a pair at this contact: keys K, K, L give K the range from 0 with count
        // 2, and L the range from 2 with count 1.
        if (pairs_.empty() || pairs_.back().key != c.key) {
            pairs_.push_back(
                Pair{c.key, c.a, c.b, c.a->trigger || c.b->trigger, false, false, uint32_t(i), 0});
        }
        ++pairs_.back().contactCount;
    }
}

void ContactTracker::MergeWithPrevious() {
    size_t j = 0;
    // Both lists ascend by key, so one pass is enough. With old keys 1 and 4 and new keys 1 and 5,
    // pair 1 keeps its `reported` and pair 4 leaves.
    for (const Pair& old : previous_) {
        // A dead pair passes nothing on, so if the same colliders touch again the pair starts
        // unreported and gets a new enter.
        if (old.dead) continue;
        while (j < pairs_.size() && pairs_[j].key < old.key) ++j;
        if (j < pairs_.size() && pairs_[j].key == old.key) {
            pairs_[j].reported = old.reported;
        } else if (old.reported) {
            // The copied contact range no longer matches the contact list, which Collect has
            // refilled; an exit never reads it.
            leaving_.push_back(old);
        }
    }
    previous_.clear();
}

void ContactTracker::Deliver() {
    DeliverLateExits();
    for (size_t i = 0; i < leaving_.size(); ++i) {
        Pair& pair = leaving_[i];
        if (pair.dead) continue;
        // Set before the callbacks, so a Forget made inside one does not send this exit again.
        pair.dead = true;
        DeliverPair(pair, Event::Exit);
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& pair = pairs_[i];
        if (pair.dead) continue;
        if (!pair.reported) {
            // Set before the callbacks too: if one of them removes a collider, Forget sees the
            // pair as reported and delivers its exit.
            pair.reported = true;
            DeliverPair(pair, Event::Enter);
        } else if (!pair.trigger) {
            DeliverPair(pair, Event::Stay);
        }
    }
    leaving_.clear();
}

void ContactTracker::Forget(const ColliderCore& collider, bool report) {
    auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    for (size_t i = 0; i < leaving_.size(); ++i) {
        Pair& pair = leaving_[i];
        if (pair.dead || !involves(pair)) continue;
        pair.dead = true;
        // No test of `reported` here, since the merge puts only reported pairs in this list.
        if (report) DeliverPair(pair, Event::Exit, &collider);
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& pair = pairs_[i];
        if (pair.dead || !involves(pair)) continue;
        pair.dead = true;
        if (report && pair.reported) DeliverPair(pair, Event::Exit, &collider);
    }
}

}  // namespace engine::detail
