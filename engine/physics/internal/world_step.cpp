// One step of the world: bodies catch up with transforms moved by code, Bullet advances by exactly one
// step, poses go back to the transforms, and the step's contacts become callbacks.
#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/world_core.h"

namespace engine::detail {

void WorldCore::Step(float dt) {
    if (stepping_) {
        throw InvalidOperationError(
            "the physics world cannot step again from inside its own step or callbacks");
    }
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Clears the flag on every way out, including an exception, which would otherwise block all
    // later steps.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(stepping_);
    Flush();
    // Bodies never sleep, so the step brings every body's box up to date; only an inactive one (none so
    // far) would need it now.
    for (const Ref<Rigidbody>& ref : movedBounds_) {
        // The body may have been destroyed since it was queued, in which case its handle gives
        // null.
        if (Rigidbody* rb = ref.Get()) {
            BodyCore& body = rb->core();
            if (body.boundsMoved && body.inWorld && body.world == this && !body.body->isActive()) {
                world_->updateSingleAabb(body.body.get());
            }
            body.boundsMoved = false;
        }
    }
    movedBounds_.clear();
    BeforeStep(dt);
    // No substeps: the fixed step of the frame loop is the simulation's step.
    world_->stepSimulation(dt, 0, dt);
    // Poses are written back before contacts are delivered, so callbacks see the transforms of the
    // finished step. The guard is still held then, so a callback that calls Step gets the error
    // above.
    AfterStep();
    contacts_.Collect(*dispatcher_);
    contacts_.Deliver();
}

void WorldCore::BeforeStep(float dt) {
    for (BodyCore* body : bodies_) {
        // The body's own pose must be settled first, because followers are placed relative to it.
        FollowTransform(*body);
        UpdateChildren(*body);
        PlaceFollowers(*body);
        body->ApplyDamping(dt);
        body->stepStartVelocity = FromBt(body->body->getLinearVelocity());
        // Cleared only after PlaceFollowers has read it.
        body->teleported = false;
    }
    PlaceStatics();
}

void WorldCore::FollowTransform(BodyCore& body) {
    const Transform& t = body.owner.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // Compares with the pose last exchanged with the transform; a difference means that code moved
    // the object, and the body jumps there.
    if (position != body.writtenPosition || rotation != body.writtenRotation) {
        body.Teleport(position, rotation);
        body.writtenPosition = position;
        body.writtenRotation = rotation;
    }
    body.movedThisStep = false;
    if (!body.movePosition && !body.moveRotation) return;
    // A move that sets only the position or only the rotation keeps the body's current value for
    // the other.
    const Quat q = body.moveRotation ? body.targetRotation : body.ObjectRotation();
    const Vec3 p = body.movePosition ? body.targetPosition : body.ObjectPosition();
    body.movePosition = false;
    body.moveRotation = false;
    body.movedThisStep = true;
    if (body.kinematic) {
        // Bullet derives the kinematic velocity from the last pose to this one: the body sweeps and pushes.
        body.body->setWorldTransform(MakeTransform(p + q * body.center, q));
    } else {
        body.Teleport(p, q);
    }
}

void WorldCore::UpdateChildren(BodyCore& body) {
    bool changed = false;
    for (size_t i = 0; i < body.solid.size(); ++i) {
        ColliderCore& c = *body.solid[i];
        const LocalPose pose = c.CurrentRelativePose();
        if (pose == c.relative) continue;
        c.relative = pose;
        // Index i must name the same collider in `solid` and in the compound. The false puts off
        // the box update, which is done once after the loop.
        body.compound->updateChildTransform(int(i), MakeTransform(pose.position - body.center, pose.rotation),
                                            false);
        changed = true;
    }
    if (changed) body.compound->recalculateLocalAabb();
}

void WorldCore::PlaceFollowers(BodyCore& body) {
    if (body.attached.empty()) return;
    const btTransform& frame = body.body->getWorldTransform();
    for (ColliderCore* c : body.attached) {
        c->relative = c->CurrentRelativePose();
        // The frame is at the centre of mass, so the centre is subtracted: an unrotated body
        // framed at (5,1,0) with centre (0,1,0) puts a follower with relative position (0,3,0) at
        // (5,3,0).
        const btTransform pose =
            frame * MakeTransform(c->relative.position - body.center, c->relative.rotation);
        c->object->setWorldTransform(pose);
        // Moves the earlier pose along too, so that the jump does not count as motion.
        if (body.teleported) c->object->setInterpolationWorldTransform(pose);
    }
}

void WorldCore::PlaceStatics() {
    for (ColliderCore* c : standalones_) {
        // Colliders with a body are followers, already placed by PlaceFollowers.
        if (!c->body) PlaceStatic(*c);
    }
}

void WorldCore::PlaceStatic(ColliderCore& c) {
    const Transform& t = c.owner.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // `placeStale` forces a new placement even though the transform has not moved.
    if (!c.placeStale && position == c.placedPosition && rotation == c.placedRotation) return;
    c.object->setWorldTransform(c.StaticPose());
    c.placedPosition = position;
    c.placedRotation = rotation;
    c.placeStale = false;
    world_->updateSingleAabb(c.object.get());
}

void WorldCore::CenterMoved(ColliderCore& c) {
    if (c.home == ColliderCore::Home::Standalone && !c.body) PlaceStatic(c);
}

void WorldCore::AfterStep() {
    for (BodyCore* body : bodies_) {
        // Without a requested move, a kinematic body takes its pose from the transform, so there
        // is nothing to write back.
        if (body->kinematic && !body->movedThisStep) continue;
        body->owner.transform().SetPositionAndRotation(body->ObjectPosition(), body->ObjectRotation());
        // Without this, the next FollowTransform would take the step's own result for a move by
        // code and teleport the body.
        body->RememberTransform();
    }
}

}  // namespace engine::detail
