/*
 * Turns a collider's description into a Bullet shape, and wraps that shape in a collision object
 * of its own when the collider is not a child of a body's compound. EnsureShape has to succeed
 * before MakeObject, which hands the built shape to Bullet without checking it. The tag ties the
 * Bullet object back to this collider, and WorldBounds reads the pose from wherever `home` says
 * the shape lives.
 */
#include "engine/physics/internal/collider_core.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_core.h"

namespace engine::detail {

ColliderCore::ColliderCore(Collider& owner) : owner(owner) { tag.collider = this; }

ColliderCore::~ColliderCore() {
    if (world) world->DropCollider(*this);
}

bool ColliderCore::isConcave() const { return Describe().kind == ShapeDescription::Kind::Mesh; }

bool ColliderCore::EnsureShape() {
    const Vec3 scale = owner.transform().lossyScale();
    // A mesh shape made early, as the collider joined, is made again if the object was scaled since.
    if (shape && !shapeStale && (!shape.concave || shape.scale == scale)) return true;
    std::string problem;
    MeshShapeCache unkept;
    shape = BuildShape(Describe(), scale, world ? world->meshShapes() : unkept, problem);
    // Cleared even when the build failed; the empty shape alone makes the next call try, and warn,
    // again.
    shapeStale = false;
    if (world) world->CountBuild();
    if (!shape) {
        Log::Warning("{} on '{}' stays out of the physics world: {}", owner.TypeName(), owner.DisplayName(),
                     problem);
        return false;
    }
    return true;
}

// Needs `body` to be set, as it is dereferenced unchecked.
LocalPose ColliderCore::CurrentRelativePose() const {
    return PoseInBody(owner.transform(), body->owner.transform(), Describe().center);
}

btTransform ColliderCore::StaticPose() const {
    const Transform& t = owner.transform();
    const Quat rotation = t.rotation();
    // Scale comes before rotation: with scale 2, center (1, 0, 0) and a quarter turn about z, the
    // offset is (0, 2, 0).
    const Vec3 offset = rotation * (t.lossyScale() * Describe().center);
    return MakeTransform(t.position() + offset, rotation);
}

void ColliderCore::MakeObject(BodyCore* follow) {
    const bool followsKinematic = follow && follow->kinematic;
    if (followsKinematic && !trigger) {
        // The solver reads the velocity of a moving kinematic shape only from a rigid body.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.shape.get());
        object = std::make_unique<btRigidBody>(info);
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.shape.get());
    }
    int flags = follow ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (shape.concave) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // This replaces all flags, including the static one Bullet gives a rigid body of zero mass, so
    // a follower ends up kinematic only.
    object->setCollisionFlags(flags);
    // Static objects never need their own activity; followers must stay active to be kept up to date.
    object->forceActivationState(follow ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    tag.body = follow;
    tag.trigger = trigger;
    // Bullet keeps only the address of the tag, a member of this collider, so the object must not
    // outlive it.
    object->setUserPointer(&tag);
}

bool ColliderCore::objectIsBody() const { return object && btRigidBody::upcast(object.get()) != nullptr; }

Bounds ColliderCore::WorldBounds() const {
    btVector3 lo, hi;
    if (home == Home::Child && body) {
        const btTransform& child = body->compound->getChildTransform(childIndex);
        shape.shape->getAabb(body->body->getWorldTransform() * child, lo, hi);
    } else if (home == Home::Standalone && object) {
        shape.shape->getAabb(object->getWorldTransform(), lo, hi);
    } else {
        // Not placed in the world: a bounds of no size at the object's position.
        return Bounds{owner.transform().position(), Vec3(0.0f)};
    }
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

}  // namespace engine::detail
