#pragma once
// The proving ground as a player gets it: the real scene built by its builder, the car on real Bullet at
// the game's fixed step, driven through the real input queue (keys for the pedals, the stick where a
// test needs part of an axis).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "game/content/proving_ground.h"
#include "game/vehicle/pallorn_vehicle_controller.h"
#include "support/game_world.h"

namespace vehicle_test {

class ProvingGroundTest : public ::testing::Test {
protected:
    ProvingGroundTest() {
        engine::SceneManager::LoadScene(game::content::kProvingGroundScene, engine::LoadSceneMode::Single);
        world.app.RunFrame();
        car = engine::FindObjectOfType<Torvik::PallornVehicleController>();
        if (car) body = car->rb.Get();
    }

    void RunSeconds(double seconds) { world.RunSeconds(seconds); }
    void RunFrames(int frames) { world.app.RunFrames(frames); }

    engine::Transform& Car() const { return car->transform(); }
    engine::Vec3 Velocity() const { return body->velocity(); }
    float ForwardSpeed() const { return engine::Vector3::Dot(body->velocity(), Car().forward()); }
    float SideSpeed() const { return engine::Vector3::Dot(body->velocity(), Car().right()); }
    int GroundedWheels() const {
        int count = 0;
        for (bool grounded : car->WheelGrounded()) count += grounded ? 1 : 0;
        return count;
    }
    // Puts the car, settled and still, at `position` facing +Z.
    void PlaceAt(const engine::Vec3& position) {
        body->SetPosition(position);
        body->SetRotation(engine::Quaternion::identity());
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
    }
    // Full throttle until the car goes `speed` forward (or `seconds` run out).
    void DriveUpTo(float speed, double seconds = 15.0) {
        input.KeyDown(engine::KeyCode::W);
        for (int frame = 0; frame < seconds * 60.0 && ForwardSpeed() < speed; ++frame) RunFrames(1);
    }

    testing_support::GameWorld world;
    engine::ScriptedInput input;
    Torvik::PallornVehicleController* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

}  // namespace vehicle_test
