#pragma once
// PhysicsDispatch: the one place that may call a Behaviour's trigger and collision callbacks. Each call
// runs behind the engine's callback boundary: an error is logged and delivery goes on.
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
    static void CollisionExit(Behaviour& behaviour, const Collision& collision);
};

}  // namespace engine
