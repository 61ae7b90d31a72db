#pragma once
// PhysicsWorld: the one physics world of a running Application, made on first use through
// `Application::System<PhysicsWorld>()`. Once per fixed step (after every FixedUpdate) it steps the
// simulation by `Time::fixedDeltaTime()` and then reports trigger and collision callbacks.
#include <cstdint>
#include <memory>

#include "engine/core/application.h"

namespace engine {

namespace detail {
class WorldCore;
}

class PhysicsWorld final : public ApplicationSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running application's world, made if need be; InvalidOperationError without an application.
    static PhysicsWorld& Current();
    // The running application's world if it was made, else nullptr.
    static PhysicsWorld* Find();

    // One step of `dt` seconds: bodies follow their moved transforms, the simulation advances, poses are
    // written back and callbacks are delivered. The frame loop calls it; tests and benchmarks may too.
    // InvalidOperationError when called from inside one of its own callbacks.
    void Step(float dt);

    size_t bodyCount() const;
    size_t colliderCount() const;
    // How often a body's compound or a collider's shape was built; moving a capsule's centre builds nothing.
    uint64_t buildCount() const;
    // Concave mesh shapes made rather than found again: an equal mesh at an equal scale, loaded again
    // while the world lives, takes the shape made for the first.
    int meshShapesMade() const;
    // Heap allocations made by the simulation library in this process (for the allocation budget).
    static uint64_t simulationAllocations();

    // The simulation behind the world, for the physics components only.
    detail::WorldCore& core() { return *core_; }

private:
    std::unique_ptr<detail::WorldCore> core_;
    Application::HookId hook_ = 0;
};

}  // namespace engine
