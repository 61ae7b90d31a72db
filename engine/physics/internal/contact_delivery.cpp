// Delivery of the callbacks the tracker decided on. Callbacks may destroy or disable anything, so every
// handle is checked again before each call and nothing found before a call is trusted after it.
#include <algorithm>
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/physics_dispatch.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {
namespace {

Vec3 StartVelocity(const ColliderCore& c) { return c.body ? c.body->stepStartVelocity : Vec3(0.0f); }

enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

// Calls every behaviour on the collider's object and then on its body's object (when that is another
// object), as long as `valid()` holds, starting at component `first` of object `slot`. Objects that are
// not active hear nothing. `fill()` comes before the first call that needs the record; a stay with no
// behaviour that listens to stays needs none.
template <class Valid, class Fill>
bool WalkFrom(const Ref<GameObject> (&objects)[2], int slot, size_t first, Kind kind, Collider& other,
              const Collision& collision, Valid valid, Fill fill) {
    for (; slot < 2; ++slot, first = 0) {
        const Ref<GameObject>& objectRef = objects[slot];
        // Only a callback can end the pair, destroy the object or deactivate it: the checks are made
        // before the object's first component and again after every call.
        if (!valid()) return false;
        GameObject* object = objectRef.Get();
        if (!object || !object->activeInHierarchy()) continue;
        for (size_t i = first; i < object->componentCount(); ++i) {
            Behaviour* behaviour = object->GetComponentAt(i).AsBehaviour();
            if (!behaviour) continue;
            if (kind == Kind::CollisionStay && !PhysicsDispatch::HearsCollisionStay(*behaviour)) continue;
            fill();
            switch (kind) {
                case Kind::TriggerEnter: PhysicsDispatch::TriggerEnter(*behaviour, other); break;
                case Kind::TriggerExit: PhysicsDispatch::TriggerExit(*behaviour, other); break;
                case Kind::CollisionEnter: PhysicsDispatch::CollisionEnter(*behaviour, collision); break;
                case Kind::CollisionStay: PhysicsDispatch::CollisionStay(*behaviour, collision); break;
                case Kind::CollisionExit: PhysicsDispatch::CollisionExit(*behaviour, collision); break;
            }
            if (!valid()) return false;
            object = objectRef.Get();
            if (!object || !object->activeInHierarchy()) break;
        }
    }
    return valid();
}

template <class Valid, class Fill>
bool DeliverTo(GameObject& colliderObject, GameObject* bodyObject, Kind kind, Collider& other,
               const Collision& collision, Valid valid, Fill fill) {
    const Ref<GameObject> objects[2] = {&colliderObject, bodyObject != &colliderObject ? bodyObject : nullptr};
    return WalkFrom(objects, 0, 0, kind, other, collision, valid, fill);
}

// Finds the side's stay listeners again when the hierarchy or the side's body changed. Active or not,
// every component counts, since activation does not change the hierarchy.
void RefreshStayListeners(ColliderCore& self, GameObject* bodyObject) {
    const uint64_t version = GameObject::hierarchyVersion();
    if (self.stayChecked && self.stayVersion == version && self.stayBody == self.body) return;
    self.stayVersion = version;
    self.stayBody = self.body;
    self.stayChecked = true;
    self.stayListenerCount = 0;
    self.stayOverflow = false;
    GameObject& own = self.owner.gameObject();
    GameObject* objects[2] = {&own, bodyObject != &own ? bodyObject : nullptr};
    for (int slot = 0; slot < 2; ++slot) {
        if (!objects[slot]) continue;
        const GameObject& object = *objects[slot];
        for (size_t i = 0; i < object.componentCount(); ++i) {
            Behaviour* behaviour = object.GetComponentAt(i).AsBehaviour();
            if (!behaviour || !PhysicsDispatch::HearsCollisionStay(*behaviour)) continue;
            if (self.stayListenerCount == ColliderCore::kStayListeners) {
                self.stayOverflow = true;
                return;
            }
            self.stayListeners[self.stayListenerCount++] =
                ColliderCore::StayListener{behaviour, uint32_t(i), slot == 1};
        }
    }
}

// A stay, to the listeners found before: the same calls in the same order as the walk over the
// components, without the walk. Only a callback can end the pair, destroy an object or change the
// hierarchy, so the checks come after each call. Should a callback change the hierarchy, the walk takes
// over from the component after the one just called, as it would have gone on.
template <class Valid, class Fill>
bool DeliverStay(const ColliderCore& self, GameObject* bodyObject, Collider& other, const Collision& collision,
                 Valid valid, Fill fill) {
    // A copy: the side's list is not to be trusted once a callback has run.
    const size_t count = self.stayListenerCount;
    std::array<ColliderCore::StayListener, ColliderCore::kStayListeners> listeners;
    std::copy_n(self.stayListeners.begin(), count, listeners.begin());
    GameObject& own = self.owner.gameObject();
    const Ref<GameObject> objects[2] = {&own, bodyObject != &own ? bodyObject : nullptr};
    const uint64_t version = GameObject::hierarchyVersion();
    size_t next = 0;
    for (int slot = 0; slot < 2; ++slot) {
        const bool onBody = slot == 1;
        GameObject* object = objects[slot].Get();
        bool active = object && object->activeInHierarchy();
        for (; next < count && listeners[next].onBody == onBody; ++next) {
            if (!active) continue;
            const ColliderCore::StayListener& listener = listeners[next];
            if (!PhysicsDispatch::HearsCollisionStay(*listener.behaviour)) continue;
            fill();
            PhysicsDispatch::CollisionStay(*listener.behaviour, collision);
            if (!valid()) return false;
            if (GameObject::hierarchyVersion() != version) {
                return WalkFrom(objects, slot, size_t(listener.component) + 1, Kind::CollisionStay, other,
                                collision, valid, fill);
            }
            object = objects[slot].Get();
            active = object && object->activeInHierarchy();
        }
    }
    return true;
}

}  // namespace

void ContactTracker::FillCollision(const Pair& pair, Event event, bool sideA, Collision& collision) const {
    const ColliderCore& self = sideA ? *pair.a : *pair.b;
    const ColliderCore& other = sideA ? *pair.b : *pair.a;
    Rigidbody* body = other.body ? &other.body->owner : nullptr;
    GameObject& object = body ? body->gameObject() : other.owner.gameObject();
    collision.collider = &other.owner;
    collision.rigidbody = body;
    collision.gameObject = &object;
    collision.transform = &object.transform();
    collision.relativeVelocity = StartVelocity(other) - StartVelocity(self);
    collision.impulse = Vec3(0.0f);
    collision.contacts.clear();
    if (event == Event::Exit) return;
    const float toward = sideA ? 1.0f : -1.0f;
    const Ref<Collider> thisCollider(self.owner);
    const Ref<Collider> otherCollider(other.owner);
    Vec3 impulse(0.0f);
    const Contact* c = contacts_.data() + pair.contactBegin;
    for (const Contact* end = c + pair.contactCount; c != end; ++c) {
        collision.contacts.push_back(ContactPoint{c->point, c->normal * toward, c->separation, thisCollider,
                                                  otherCollider});
        impulse += c->normal * (toward * c->impulse);
    }
    collision.impulse = impulse;
}

bool ContactTracker::DeliverSide(Pair& pair, Event event, bool sideA, Collision& collision) {
    ColliderCore& self = sideA ? *pair.a : *pair.b;
    ColliderCore& other = sideA ? *pair.b : *pair.a;
    Ref<Collider> selfRef(self.owner);
    Ref<Collider> otherRef(other.owner);
    GameObject* bodyObject = self.body ? &self.body->owner.gameObject() : nullptr;
    bool filled = pair.trigger;
    auto fill = [&] {
        if (filled) return;
        filled = true;
        FillCollision(pair, event, sideA, collision);
    };
    auto valid = [&] { return selfRef && otherRef && (event == Event::Exit || !pair.dead); };
    if (event == Event::Stay && !pair.trigger) {
        // Most sides of a race's contacts (the road's, a car's body without a listener) hear no stays,
        // and the rest have one or two listeners among many components.
        // A stay is delivered only for a live pair of live colliders, and only a callback changes that.
        RefreshStayListeners(self, bodyObject);
        if (!self.stayOverflow) {
            if (self.stayListenerCount == 0) return true;
            return DeliverStay(self, bodyObject, other.owner, collision, valid, fill);
        }
    }
    const Kind kind = pair.trigger ? (event == Event::Exit ? Kind::TriggerExit : Kind::TriggerEnter)
                      : event == Event::Enter ? Kind::CollisionEnter
                      : event == Event::Stay  ? Kind::CollisionStay
                                              : Kind::CollisionExit;
    return DeliverTo(self.owner.gameObject(), bodyObject, kind, other.owner, collision, valid, fill);
}

void ContactTracker::DeliverPair(Pair& pair, Event event, const ColliderCore* leaving) {
    if (size_t(delivering_) >= scratch_.size()) {
        scratch_.push_back(std::make_unique<Collision>());
        scratch_.back()->contacts.reserve(16);
    }
    Collision& collision = *scratch_[size_t(delivering_)];
    ++delivering_;
    if (leaving) {
        const bool leavingIsA = leaving == pair.a;
        const ColliderCore& stays = leavingIsA ? *pair.b : *pair.a;
        lateExits_.push_back(LateExit{&leaving->owner, &stays.owner, pair.trigger});
        DeliverSide(pair, event, !leavingIsA, collision);
    } else if (DeliverSide(pair, event, true, collision)) {
        // The first side's callbacks may free a collider of the pair; the second side is then skipped.
        DeliverSide(pair, event, false, collision);
    }
    --delivering_;
}

void ContactTracker::DeliverLateExits() {
    Collision collision;
    for (size_t i = 0; i < lateExits_.size(); ++i) {
        const LateExit exit = lateExits_[i];
        Collider* self = exit.self.Get();
        Collider* other = exit.other.Get();
        if (!self || !other) continue;
        Rigidbody* selfBody = self->attachedRigidbody();
        if (!exit.trigger) {
            Rigidbody* body = other->attachedRigidbody();
            GameObject& object = body ? body->gameObject() : other->gameObject();
            collision.collider = other;
            collision.rigidbody = body;
            collision.gameObject = &object;
            collision.transform = &object.transform();
        }
        DeliverTo(self->gameObject(), selfBody ? &selfBody->gameObject() : nullptr,
                  exit.trigger ? Kind::TriggerExit : Kind::CollisionExit, *other, collision,
                  [&] { return exit.self && exit.other; }, [] {});
    }
    lateExits_.clear();
}

}  // namespace engine::detail
