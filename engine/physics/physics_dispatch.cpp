/*
 * Forwards each physics event to the matching Behaviour callback: the call is wrapped in a lambda
 * and handed, with the callback's name, to Lifecycle::Invoke. The lambdas capture by reference, so
 * they are valid only until the forwarding function returns.
 */
#include "engine/physics/physics_dispatch.h"

#include "engine/core/behaviour.h"
#include "engine/core/lifecycle.h"

namespace engine {

void PhysicsDispatch::TriggerEnter(Behaviour& b, Collider& other) {
    Lifecycle::Invoke(b, "OnTriggerEnter", [&] { b.OnTriggerEnter(other); });
}

void PhysicsDispatch::TriggerExit(Behaviour& b, Collider& other) {
    Lifecycle::Invoke(b, "OnTriggerExit", [&] { b.OnTriggerExit(other); });
}

void PhysicsDispatch::CollisionEnter(Behaviour& b, const Collision& collision) {
    Lifecycle::Invoke(b, "OnCollisionEnter", [&] { b.OnCollisionEnter(collision); });
}

void PhysicsDispatch::CollisionStay(Behaviour& b, const Collision& collision) {
    Lifecycle::Invoke(b, "OnCollisionStay", [&] { b.OnCollisionStay(collision); });
}

void PhysicsDispatch::CollisionExit(Behaviour& b, const Collision& collision) {
    Lifecycle::Invoke(b, "OnCollisionExit", [&] { b.OnCollisionExit(collision); });
}

}  // namespace engine
