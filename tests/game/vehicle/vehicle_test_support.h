/*
 * Gives tests a small running world around a player car, with no real game scene needed.
 * Constructing PlayerCarWorld loads a manager scene, starts the event bus and then adds the level,
 * whose build callback fills the pointers the tests use. The test sets the tuning in `data`,
 * initialises the component it is about, and moves things on by setting the velocity, running
 * frames or raising speed events.
 */
#pragma once
// A registry with its bus beside a level that holds the player's car: a real rigid body without gravity
// whose velocity the tests set, its component set, its tuning, and the level's references published.
#include <memory>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"
#include "game/race/player_move_controller.h"
#include "game/vehicle/gear_system.h"

namespace vehicle_test {

class PlayerCarWorld {
public:
    PlayerCarWorld() {
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::Register("VehicleLevel", "",
                                       [this](engine::Scene& scene) { BuildLevel(scene); });
        engine::SceneManager::LoadScene("ManagerScene");
        registry =
            &engine::GameObject::Create("MainManager").AddComponent<Vorn::Managers::MainManager>(false);
        registry->eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry->eventManager->Initialize();
        // Loading additively keeps the manager scene and its registry alive. BuildLevel has run by
        // the time this returns, so `body` and `references` can be used right after.
        engine::SceneManager::LoadScene("VehicleLevel", engine::LoadSceneMode::Additive);
        body->SetUseGravity(false);
        references->MakeInstance();
    }
    ~PlayerCarWorld() { app.Shutdown(); }
    // A copy would break: the registered level callback holds `this`, and `infos` holds the
    // address of `data`.
    PlayerCarWorld(const PlayerCarWorld&) = delete;
    PlayerCarWorld& operator=(const PlayerCarWorld&) = delete;

    void SetSpeed(float speed) { body->SetVelocity(engine::Vec3(speed, 0.0f, 0.0f)); }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 0.3 s is 18
    // frames even if the product lands just under 18.
    void RunSeconds(double seconds) { app.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    void RaiseSpeed(float speed) {
        // The arguments live on the stack, so a listener may use them only during the call.
        Vorn::Managers::Events::FloatArgs args(speed);
        registry->eventManager->InvokeEvent(EventTypes::PlayerSpeed, &args);
    }

    engine::Application app;
    Vorn::Managers::MainManager* registry = nullptr;
    PlayerData data;
    GameClassesReferences* references = nullptr;
    engine::GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
    PlayerComponentInfos* infos = nullptr;
    Torvik::GearSystem* gears = nullptr;
    PlayerMoveController* move = nullptr;

private:
    void BuildLevel(engine::Scene& scene) {
        engine::GameObject& root = scene.CreateGameObject("Level");
        references = &root.AddComponent<GameClassesReferences>();
        car = &root.CreateChild("Player");
        body = &car->AddComponent<engine::Rigidbody>();
        car->AddComponent<engine::SphereCollider>();
        infos = &car->AddComponent<PlayerComponentInfos>();
        gears = &car->AddComponent<Torvik::GearSystem>();
        move = &car->AddComponent<PlayerMoveController>();
        // The car reads this object's own `data` through the pointer; the destructor shuts the app
        // down before that member goes away.
        infos->PlayerData = &data;
        infos->PlayerRigidbody = body;
        infos->GearSystem = gears;
        infos->PlayerMoveController = move;
        references->PlayerComponentInfos = infos;
    }
};

}  // namespace vehicle_test
