/*
 * Ties a WorldCore to the running Application: a PhysicsStep hook steps it by the fixed time step,
 * and Step does so by hand. The body and collider counts flush the core before reading it, while
 * the build and mesh counters are read as they stand.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/time.h"
#include "engine/physics/internal/bullet_allocations.h"
#include "engine/physics/internal/world_core.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : core_(std::make_unique<detail::WorldCore>()) {
    hook_ = Application::Checked().AddHook(
        FramePhase::PhysicsStep, [this] { core_->Step(Time::fixedDeltaTime()); }, "PhysicsWorld.Step");
}

PhysicsWorld::~PhysicsWorld() {
    // The hook's lambda captures this, so it must not outlive the world; without a current
    // Application there is nothing to remove it from.
    if (Application* app = Application::Current()) app->RemoveHook(hook_);
}

PhysicsWorld& PhysicsWorld::Current() { return Application::Checked().System<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    Application* app = Application::Current();
    return app ? app->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Step(float dt) { core_->Step(dt); }

size_t PhysicsWorld::bodyCount() const {
    core_->Flush();
    return core_->bodyCount();
}

size_t PhysicsWorld::colliderCount() const {
    core_->Flush();
    return core_->colliderCount();
}

uint64_t PhysicsWorld::buildCount() const { return core_->buildCount(); }

int PhysicsWorld::meshShapesMade() const { return core_->meshShapes().made(); }

uint64_t PhysicsWorld::simulationAllocations() { return detail::BulletAllocations(); }

}  // namespace engine
