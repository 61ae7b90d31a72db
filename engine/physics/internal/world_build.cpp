// Building: components enabled or changed wait until the next step or query, and are then placed in
// one pass, bodies first, so that a scene being set up builds each body once with all its colliders.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/world_core.h"

namespace engine::detail {
namespace {

// Clears a flag however the function it guards leaves.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag when it is destroyed, while the original scope is still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Drains both queues until neither has entries, because building and placing can queue more work:
// an exit callback may enable something, and Place may ask for a body to be rebuilt. The flag
// turns away a nested call, which would otherwise swap the lists being walked.
void WorldCore::Flush() {
    if (flushing_ || (pendingBodies_.empty() && pendingColliders_.empty())) return;
    FlagScope scope(flushing_);
    while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
        flushBodies_.clear();
        flushBodies_.swap(pendingBodies_);
        for (size_t i = 0; i < flushBodies_.size(); ++i) {
            Rigidbody* rb = flushBodies_[i].Get();
            // Entries are not taken out of the queue when a body is disabled or already built, so
            // stale and duplicate ones are recognised here by their state. The flag is cleared
            // before Build so that a later request can queue the body again.
            if (!rb || !rb->core().pending || rb->core().world != this) continue;
            rb->core().pending = false;
            Build(rb->core());
        }
        flushColliders_.clear();
        flushColliders_.swap(pendingColliders_);
        for (size_t i = 0; i < flushColliders_.size(); ++i) {
            Collider* c = flushColliders_[i].Get();
            // A collider that a body's build has just taken is no longer Pending, so its own entry
            // is skipped.
            if (!c || c->core().home != ColliderCore::Home::Pending || c->core().world != this) continue;
            Place(c->core());
        }
    }
    ReserveForBodies();
}

void WorldCore::ReserveForBodies() {
    const int bodies = int(bodies_.size());
    if (bodies <= roomForBodies_) return;
    // Room for a few more than there are, so that bodies joining one by one do not make it again each
    // time.
    roomForBodies_ = std::max(16, bodies + bodies / 4);
    const StepRoom room = StepRoom::For(roomForBodies_, world_->getNumCollisionObjects() + roomForBodies_ - bodies);
    dispatcher_->ReserveManifolds(room.manifolds);
    ReservePairs(*world_->getPairCache(), &filter_, *dispatcher_, room.pairs);
    ReserveIslands(*world_->getSimulationIslandManager(), room.objects, room.manifolds);
    world_->ReserveBatches(room.objects, room.manifolds);
    solver_->Reserve(room.objects, room.contacts);
    contacts_.Reserve(room.contacts, room.pairs);
}

// The nearest enabled Rigidbody wins, starting at the collider's own object and going up the
// parents; disabled ones are passed over, so their colliders can belong to a body higher up.
BodyCore* WorldCore::FindBody(const ColliderCore& collider) {
    for (GameObject* go = &collider.owner.gameObject(); go; go = go->parent()) {
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return &rb->core();
    }
    return nullptr;
}

void WorldCore::Place(ColliderCore& collider) {
    if (BodyCore* body = FindBody(collider)) {
        // The body's build takes every collider that belongs to it.
        if (body->world == this) {
            // The collider stays Pending here. The rebuild puts the body in the queue, Flush goes
            // round once more, and Build gives the collider its home.
            RebuildBody(*body);
            return;
        }
    }
    if (collider.serial == 0) collider.serial = ++nextSerial_;
    collider.trigger = collider.owner.isTrigger();
    if (!collider.EnsureShape()) {
        collider.home = ColliderCore::Home::Refused;
        return;
    }
    AddStandalone(collider, nullptr);
}

void WorldCore::AddStandalone(ColliderCore& collider, BodyCore* follow) {
    collider.body = follow;
    collider.MakeObject(follow);
    if (follow) {
        collider.relative = collider.CurrentRelativePose();
        // The body's Bullet origin is its centre of mass, so the offset is measured from there: a
        // collider at height 3 on a body whose centre is at height 1 sits 2 above the Bullet
        // origin.
        const btTransform pose =
            follow->body->getWorldTransform() *
            MakeTransform(collider.relative.position - follow->center, collider.relative.rotation);
        collider.object->setWorldTransform(pose);
        collider.object->setInterpolationWorldTransform(pose);
        follow->attached.push_back(&collider);
    } else {
        const Transform& t = collider.owner.transform();
        collider.object->setWorldTransform(collider.StaticPose());
        collider.placedPosition = t.position();
        collider.placedRotation = t.rotation();
        collider.placeStale = false;
    }
    if (auto* asBody = btRigidBody::upcast(collider.object.get())) {
        world_->addRigidBody(asBody, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        world_->addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    }
    collider.home = ColliderCore::Home::Standalone;
    standalones_.push_back(&collider);
    if (collider.shape.concave) meshes_.push_back(&collider);
}

// Rebuilds a body from the colliders that belong to it now. Colliders that must move are unplaced
// first, since that runs exit callbacks; only then is the body taken out of the world, refilled
// and added again. Solid convex colliders become children of the compound, while triggers and
// concave meshes become followers with objects of their own.
void WorldCore::Build(BodyCore& body) {
    ++builds_;
    Rigidbody& rb = body.owner;
    // Exit callbacks can destroy the body or its colliders, so both are held by Ref and looked up
    // again after each Unplace.
    Ref<Rigidbody> self(rb);
    std::vector<Ref<Collider>> members;
    for (Collider* c : rb.GetComponentsInChildren<Collider>(false)) {
        if (c->isActiveAndEnabled() && c->core().world == this && FindBody(c->core()) == &body)
            members.emplace_back(c);
    }
    auto isMember = [&](const ColliderCore* core) {
        return std::any_of(members.begin(), members.end(),
                           [&](const Ref<Collider>& m) { return m == &core->owner; });
    };
    // Colliders that no longer belong here (a Rigidbody below took them) leave and find their place anew.
    std::vector<Ref<Collider>> leaving;
    for (ColliderCore* c : body.solid) {
        if (!isMember(c)) leaving.emplace_back(&c->owner);
    }
    for (ColliderCore* c : body.attached) {
        if (!isMember(c)) leaving.emplace_back(&c->owner);
    }
    for (const Ref<Collider>& ref : leaving) {
        if (Collider* c = ref.Get(); c && c->core().body == &body) Unplace(c->core(), true);
        if (Collider* c = ref.Get(); c && c->core().world == this && c->isActiveAndEnabled()) {
            ColliderEnabled(c->core());
        }
    }
    // Colliders placed somewhere else (standing alone, or in another body) leave that place first; their
    // contacts end there and start again as part of this body.
    for (const Ref<Collider>& ref : members) {
        Collider* c = ref.Get();
        if (!c) continue;
        ColliderCore& core = c->core();
        const bool placed =
            core.home == ColliderCore::Home::Child || core.home == ColliderCore::Home::Standalone;
        const bool followerHere = core.home == ColliderCore::Home::Standalone && core.body == &body;
        // A follower that still fits keeps its object and so its contacts. One whose trigger
        // setting changed, or a solid mesh on a body that is no longer kinematic, is taken out and
        // judged afresh below.
        const bool followerFits = core.trigger == c->isTrigger() && (core.trigger || body.kinematic);
        if (placed && (core.body != &body || (followerHere && !followerFits))) Unplace(core, true);
    }
    // Those exit callbacks may have disabled or destroyed this very body.
    if (!self || body.world != this) return;
    if (body.inWorld) world_->removeRigidBody(body.body.get());
    while (body.compound->getNumChildShapes() > 0) {
        body.compound->removeChildShapeByIndex(body.compound->getNumChildShapes() - 1);
    }
    // Only the compound's children are forgotten; body.attached keeps the followers that stay.
    body.solid.clear();

    std::vector<ColliderCore*> followers;
    for (const Ref<Collider>& ref : members) {
        Collider* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || c->core().world != this) continue;
        ColliderCore& core = c->core();
        if (core.home == ColliderCore::Home::Standalone) continue;  // a follower that stays
        if (core.serial == 0) core.serial = ++nextSerial_;
        core.trigger = c->isTrigger();
        if (!core.EnsureShape()) {
            core.home = ColliderCore::Home::Refused;
            continue;
        }
        if (core.trigger || core.shape.concave) {
            if (core.shape.concave && !core.trigger && !body.kinematic) {
                Log::Warning(
                    "MeshCollider on '{}' is concave and its Rigidbody on '{}' is not kinematic; it "
                    "stays out of the physics world (make it convex, or the body kinematic)",
                    c->DisplayName(), rb.DisplayName());
                core.home = ColliderCore::Home::Refused;
                continue;
            }
            followers.push_back(&core);
            continue;
        }
        core.home = ColliderCore::Home::Child;
        core.body = &body;
        // The index must equal the child's place in the compound, which AddChildren fills in the
        // order of body.solid; Unplace removes the child by this number.
        core.childIndex = int(body.solid.size());
        core.relative = core.CurrentRelativePose();
        body.solid.push_back(&core);
    }
    AddChildren(body);

    body.ApplyKinematicFlags();
    body.ApplyMassProperties();
    body.ApplyFactors();
    const Transform& t = rb.transform();
    body.Teleport(t.position(), t.rotation());
    body.RememberTransform();
    world_->addRigidBody(body.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Bullet gives every body it adds the world's gravity; a body's own setting comes after.
    body.ApplyGravity(world_->getGravity());
    // A rebuilt body is already listed, so it is not entered in bodies_ a second time.
    if (!body.inWorld) {
        body.inWorld = true;
        bodies_.push_back(&body);
    }
    // New followers wait until the body has been teleported, because AddStandalone derives their
    // pose from the body's world transform.
    for (ColliderCore* follower : followers) AddStandalone(*follower, &body);
    PlaceFollowers(body);
    // Colliders that left above asked for this build again; it has just taken everything into account.
    body.pending = false;
}

void WorldCore::AddChildren(BodyCore& body) {
    // The centre has to be known first, since the children's positions are taken relative to it.
    ComputeMass(body);
    for (ColliderCore* c : body.solid) {
        body.compound->addChildShape(MakeTransform(c->relative.position - body.center, c->relative.rotation),
                                     c->shape.shape.get());
    }
}

// Treats the solid colliders as one density and derives centre and inertia from their volumes;
// followers add nothing. Volume 1 at x = 0 and volume 3 at x = 4 put the centre at x = 12 / 4 = 3,
// unless an explicit centre is set, which is kept.
void WorldCore::ComputeMass(BodyCore& body) {
    float volume = 0.0f;
    Vec3 weighted(0.0f);
    for (const ColliderCore* c : body.solid) {
        volume += c->shape.volume;
        weighted += c->relative.position * c->shape.volume;
    }
    if (!body.explicitCenter) body.center = volume > 0.0f ? weighted / volume : Vec3(0.0f);
    // Without volume there are no shares to divide by, so a body with only followers gets a fixed
    // small inertia.
    if (volume <= 0.0f) {
        body.unitInertia = Vec3(0.1f);
    } else {
        // Each shape's inertia about the centre (parallel axes), summed in the object's axes; the body
        // keeps the diagonal.
        Mat3 total(0.0f);
        for (const ColliderCore* c : body.solid) {
            const float share = c->shape.volume / volume;
            btVector3 local;
            // The shares add up to 1, so this is the inertia for a mass of 1, and changing the
            // mass only needs the final multiplication.
            c->shape.shape->calculateLocalInertia(share, local);
            const Mat3 r = glm::mat3_cast(c->relative.rotation);
            const Mat3 own = r * Mat3(Vec3(local.x(), 0, 0), Vec3(0, local.y(), 0), Vec3(0, 0, local.z())) *
                             glm::transpose(r);
            const Vec3 d = c->relative.position - body.center;
            // In the example above the offsets are -3 and 1 with shares 0.25 and 0.75, which adds
            // 2.25 + 0.75 = 3 about y and z and nothing about x.
            total += own + share * (glm::dot(d, d) * Mat3(1.0f) - glm::outerProduct(d, d));
        }
        // The lower limit keeps each axis above zero, so that the inertia can be inverted.
        body.unitInertia = glm::max(Vec3(total[0][0], total[1][1], total[2][2]), Vec3(1e-6f));
    }
    body.inertia = body.unitInertia * body.mass;
}

}  // namespace engine::detail
