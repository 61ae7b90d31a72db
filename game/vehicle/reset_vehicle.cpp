/*
 * Rights the car on a key press, and offers quitting and scene reloading as plain calls that
 * nothing here triggers.
 */
#include "game/vehicle/reset_vehicle.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace Torvik {

void ResetVehicle::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) resetVehicle();
}

void ResetVehicle::resetVehicle() {
    // Moving the Transform teleports the body at the next step.
    engine::Transform& car = transform();
    // Identity discards the heading as well as the roll and pitch, while the lift is added along
    // world up, whatever way the car lies.
    car.SetPositionAndRotation(car.position() + engine::Vec3(0.0f, kLift, 0.0f),
                               engine::Quaternion::identity());
}

void ResetVehicle::Quit() { engine::Application::Quit(); }

void ResetVehicle::ResetScene() {
    const std::string name = engine::SceneManager::GetActiveScene().Checked().name();
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
}

}  // namespace Torvik
