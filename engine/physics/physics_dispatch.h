#pragma once
// PhysicsDispatch: the one place that may call a Behaviour's trigger and collision callbacks. Each call
// runs behind the engine's callback boundary: an error is logged and delivery goes on.
#include "engine/core/behaviour.h"
#include "engine/physics/collision.h"

namespace engine {

class Behaviour;
class Collider;

class PhysicsDispatch {
public:
    static void TriggerEnter(Behaviour& behaviour, Collider& other);
    static void TriggerExit(Behaviour& behaviour, Collider& other);
    static void CollisionEnter(Behaviour& behaviour, const Collision& collision);
    static void CollisionStay(Behaviour& behaviour, const Collision& collision);
    // False once the behaviour's OnCollisionStay turned out to be Behaviour's empty one.
    static bool HearsCollisionStay(const Behaviour& behaviour) { return !(behaviour.frameSkips_ & 8u); }
    static void CollisionExit(Behaviour& behaviour, const Collision& collision);
};

}  // namespace engine
