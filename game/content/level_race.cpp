/*
 * Fills a laid-out level with what a race needs: the player's car, the opponents, the systems that
 * run the race, the tutorial hints, the podium and the camera rig. BuildRace calls one builder
 * after another, and the player comes first because the podium and the camera follow that car's
 * transform. The cars stand on the slots of the start grid, so the grid must already be below the
 * root. The player, the opponents' system and the camera master are also entered in the shared
 * references.
 */
#include "game/content/level_race.h"

#include <iterator>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/framing_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_master.h"
#include "game/content/car_models.h"
#include "game/content/level_look.h"
#include "game/content/race_display.h"
#include "game/content/race_templates.h"
#include "game/core/game_classes_references.h"
#include "game/race/ai_difficulty_change_system.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/finish_show_room.h"
#include "game/race/placement_controller.h"
#include "game/race/player_assist_system.h"
#include "game/race/player_component_infos.h"
#include "game/race/tutorial_controller.h"
#include "game/ui/race_clock.h"
#include "game/utility/simple_motion.h"

namespace game::content {

namespace {

using engine::GameObject;
using engine::Vec3;

// Looks the slot up by its path below the root, as in "StartGrid/Slot6". A missing slot throws
// here, so the builders can use the result without a check.
GameObject& Slot(GameObject& root, int index) {
    GameObject* slot = root.FindChild("StartGrid/Slot" + std::to_string(index));
    if (!slot) throw engine::KeyError("the level has no start grid slot " + std::to_string(index));
    return *slot;
}

// The car becomes a child of `parent` but takes the world pose of `at`, so the two need not share
// a parent.
GameObject& Place(GameObject& parent, const char* templateName, const GameObject& at) {
    GameObject& car = engine::Templates::Instantiate(engine::Templates::Get(templateName), &parent.transform());
    car.transform().SetPositionAndRotation(at.transform().position(), at.transform().rotation());
    return car;
}

// Numbers the materials from 0 in the order of the colours, so "Helmet" with four colours gives
// Helmet0 to Helmet3.
std::vector<engine::MaterialRef> Paints(const char* name, std::initializer_list<engine::Color> colors) {
    std::vector<engine::MaterialRef> paints;
    int i = 0;
    for (const engine::Color& color : colors) {
        paints.push_back(std::make_shared<engine::Material>(std::string(name) + std::to_string(i++), color));
    }
    return paints;
}

PlayerComponentInfos& BuildPlayer(GameObject& root) {
    // The player takes the last slot, 6 on a grid of 7. The opponents fill the grid from slot 0,
    // so the two never meet as long as there are at most 6 of them.
    GameObject& car = Place(root, kPlayerCarTemplate, Slot(root, LevelFile::kGridSize - 1));
    // The components are used without a null check here and below, so the player's template must
    // carry both PlayerComponentInfos and PlayerAssistSystem.
    auto& infos = *car.GetComponent<PlayerComponentInfos>();
    // The goal rotation of the assist lives beside the car, not on it.
    GameObject& follow = root.CreateChild("PlayerFollowObject");
    auto& assist = *car.GetComponent<PlayerAssistSystem>();
    assist.TargetObject = &follow.transform();
    return infos;
}

// Creates the system first and places the cars below it, on slots 0 to count - 1. With a count of
// 0 the system still exists, just without cars, so the reference to it can be set either way.
EnemyAISystem& BuildOpponents(GameObject& root, int count) {
    GameObject& system = root.CreateChild("EnemyAISystem");
    auto& enemies = system.AddComponent<EnemyAISystem>();
    enemies.enemyBodyMaterials = Paints("RiderSuit", {{0.15f, 0.45f, 0.95f, 1.0f},
                                                      {0.1f, 0.75f, 0.35f, 1.0f},
                                                      {0.95f, 0.55f, 0.1f, 1.0f},
                                                      {0.6f, 0.2f, 0.85f, 1.0f},
                                                      {0.9f, 0.9f, 0.92f, 1.0f},
                                                      {0.95f, 0.25f, 0.55f, 1.0f}});
    enemies.enemyHeadMaterials = Paints("Helmet", {{0.1f, 0.1f, 0.12f, 1.0f},
                                                   {0.95f, 0.95f, 0.95f, 1.0f},
                                                   {0.85f, 0.15f, 0.15f, 1.0f},
                                                   {0.95f, 0.8f, 0.1f, 1.0f}});
    // Each opponent in its own paint, all of them softer than the player's.
    static constexpr engine::Color kBodies[] = {{0.22f, 0.42f, 0.72f, 1.0f}, {0.26f, 0.58f, 0.36f, 1.0f},
                                                {0.52f, 0.34f, 0.70f, 1.0f}, {0.80f, 0.66f, 0.26f, 1.0f},
                                                {0.22f, 0.60f, 0.64f, 1.0f}, {0.80f, 0.80f, 0.82f, 1.0f}};
    for (int i = 0; i < count; ++i) {
        GameObject& car = Place(system, kOpponentTemplate, Slot(root, i));
        car.SetName("Opponent" + std::to_string(i));
        // Six paints cover the six opponents a level file may ask for, and the remainder keeps the
        // index in range for a larger count. A template without a "CarModel" child keeps its own
        // paint.
        if (GameObject* model = car.FindChild("CarModel")) PaintBody(*model, kBodies[static_cast<size_t>(i) % std::size(kBodies)]);
    }
    return enemies;
}

// Builds both hints as hidden children of one canvas and hands them to the controller by pointer.
// The canvas sorts one step above the race display, so the hints are drawn over it.
void BuildTutorials(GameObject& root) {
    GameObject& holder = root.CreateChild("TutorialController");
    auto& tutorial = holder.AddComponent<TutorialController>();
    GameObject& display = holder.CreateChild("TutorialHints");
    engine::RectTransform::Of(display);
    display.AddComponent<engine::Canvas>().SetSortingOrder(kRaceDisplaySortingOrder + 1);
    display.AddComponent<engine::CanvasScaler>();
    auto hint = [&](const char* name, const char* words, float height) -> GameObject& {
        GameObject& object = engine::CreateUIChild(display, name);
        auto& rect = engine::RectTransform::Of(object);
        // The anchors span the rectangle by themselves: 4% free at each side and 8% of the height,
        // so 0.42 gives a band from 0.42 to 0.50. The size delta has to be zero, or it would be
        // added to that.
        rect.SetAnchors(engine::Vec2(0.04f, height), engine::Vec2(0.96f, height + 0.08f));
        rect.SetSizeDelta(engine::Vec2(0.0f));
        auto& text = object.AddComponent<engine::Text>();
        text.SetText(words);
        // One line on a portrait phone.
        text.SetFontSize(54);
        text.SetAlignment(engine::TextAnchor::MiddleCenter);
        // A hint lies across the middle of the screen, so it must not catch the touches that steer
        // the car.
        text.SetRaycastTarget(false);
        object.SetActive(false);
        return object;
    };
    // Above the menu's own tutorial page (low in the middle), which shows before the race at the same time.
    tutorial.SwerveTutorial = &hint("SwerveTutorial", "Hold to drive - slide to steer", 0.42f);
    tutorial.NosTutorial = &hint("NosTutorial", "Double tap for NOS!", 0.45f);
}

// The podium stands where the player looks once it is shown: ahead of the chase camera, on the level
// of the player's car, facing the camera, and it keeps that place while the cars roll on past the
// line, so the place written on it stays in view until the results come up.
class ShowRoomInView : public engine::Behaviour {
public:
    static constexpr float kAhead = 26.0f;
    engine::Ref<engine::Transform> player;

protected:
    // Places the podium at once when it is shown, so that it does not appear for a frame at an old
    // spot.
    void OnEnable() override { Place(); }
    // Runs after the regular updates, so the podium follows where the car and the camera have got
    // to in this frame.
    void LateUpdate() override { Place(); }

private:
    void Place() {
        engine::Camera* camera = engine::Camera::main();
        engine::Transform* car = player.Get();
        // Without a main camera or a car the podium stays where it is. This also covers the time
        // before `player` is set.
        if (!camera || !car) return;
        Vec3 forward = camera->transform().forward();
        // Only the heading counts: a chase camera that looks down would otherwise tilt the podium
        // and push its spot towards the ground.
        forward.y = 0.0f;
        // A camera that looks straight up or down has no heading left, and normalizing a zero
        // vector would give NaN. The last pose stays instead.
        if (glm::length(forward) < 1e-4f) return;
        forward = glm::normalize(forward);
        Vec3 spot = camera->transform().position() + forward * kAhead;
        spot.y = car->position().y;
        transform().SetPositionAndRotation(spot, engine::Quaternion::LookRotation(forward, Vec3(0, 1, 0)));
    }
};

// Builds the podium and its sign, connects them to FinishShowRoom and leaves them hidden until the
// room is activated.
void BuildShowRoom(GameObject& root, const engine::SplineComputer& track, const LevelFile& file,
                   engine::Transform& player) {
    GameObject& holder = root.CreateChild("FinishShowRoom");
    auto& finish = holder.AddComponent<FinishShowRoom>();
    GameObject& room = holder.CreateChild("ShowRoom");
    // A first pose just past the finish: a finish at 0.97 gives 0.98, while 0.995 is held at 1.0,
    // the end of the track. ShowRoomInView replaces the pose once the room is shown with a camera
    // and a car present.
    const engine::SplineSample at = track.Evaluate(std::min(1.0, file.finishPercent + 0.01));
    room.transform().SetPositionAndRotation(at.position + at.right * (file.roadWidth + 8.0f), at.rotation());
    // The two materials are static, so each level built later shares them; a change to one would
    // show on every podium.
    static const auto gold = std::make_shared<engine::Material>("PodiumGold", engine::Color(1.0f, 0.8f, 0.2f, 1.0f));
    static const auto stone = std::make_shared<engine::Material>("PodiumStone", engine::Color(0.85f, 0.85f, 0.9f, 1.0f));
    const float heights[3] = {3.0f, 2.2f, 1.6f};
    // The steps are 4 wide and 4 apart, so they touch and span -6 to 6. The tallest, gold one is
    // in the middle, the second at -4 and the third at 4.
    const float sides[3] = {0.0f, -4.0f, 4.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject& step = room.CreateChild("Step" + std::to_string(i + 1));
        // The box is centred on its object, so half its height lifts its foot to the room's floor:
        // the first step, 3 high, sits at 1.5.
        step.transform().SetLocalPosition(Vec3(sides[i], heights[i] * 0.5f, 0.0f));
        auto& shape = step.AddComponent<engine::MeshRenderer>();
        shape.mesh = engine::BoxMesh(Vec3(4.0f, heights[i], 4.0f));
        shape.SetMaterial(0, i == 0 ? gold : stone);
    }
    // The place over the podium: a line about three units high, as wide as the steps below it.
    GameObject& sign = room.CreateChild("Placement");
    sign.transform().SetLocalPosition(Vec3(0.0f, 6.0f, 0.0f));
    auto& text = sign.AddComponent<engine::WorldText>();
    text.characterSize = 0.32f;
    text.fontSize = 96;
    text.color = engine::Color(1.0f, 0.9f, 0.3f, 1.0f);
    // The place sways gently over the podium, on the game clock from the moment the room is shown.
    auto& sway = sign.AddComponent<RotateAnimation>();
    sway.speed = 0.4f;
    sway.from = Vec3(0.0f, -12.0f, 0.0f);
    sway.to = Vec3(0.0f, 12.0f, 0.0f);
    // Out and back within each loop, with flat turns at both ends.
    sway.ease = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    finish.showRoom = &room;
    finish.finishT = &text;
    room.AddComponent<ShowRoomInView>().player = &player;
    // Hidden last, once all parts are in place. Activating the room later triggers OnEnable, which
    // moves it in front of the camera.
    room.SetActive(false);
}

// Builds the real camera with its brain, the virtual chase camera that follows the player, and the
// CameraMaster that holds the presets for both framing and field of view. The master points at the
// virtual camera, so the two have to live equally long; both hang below the same rig.
Game::CameraMaster& BuildCameraRig(GameObject& root, engine::Transform& player) {
    GameObject& rig = root.CreateChild("CameraRig");
    GameObject& eye = rig.CreateChild("MainCamera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClipPlane = kRaceFarClip;
    eye.AddComponent<engine::CameraBrain>();

    GameObject& chase = rig.CreateChild("ChaseCamera");
    auto& virtualCamera = chase.AddComponent<engine::VirtualCamera>();
    virtualCamera.Follow = &player;
    virtualCamera.lens.fieldOfView = 60.0f;
    // The brain gives the main camera the live lens: its far plane is the one drawn with.
    virtualCamera.lens.farClipPlane = kRaceFarClip;
    chase.transform().SetLocalRotation(engine::Quaternion::Euler(12.0f, 0.0f, 0.0f));
    auto& body = chase.AddComponent<engine::FramingTransposer>();
    // Aimed well above the car, so that the car sits in the lower third of a portrait screen with the
    // road ahead filling the middle.
    body.trackedObjectOffset = Vec3(0.0f, 3.6f, 2.0f);
    body.cameraDistance = 13.0f;
    body.damping = Vec3(0.25f, 0.35f, 0.6f);
    auto& noise = chase.AddComponent<engine::CameraNoise>();
    // The chase starts without shake; the noise component is there so that its gain can be raised
    // during the race.
    noise.amplitudeGain = 0.0f;

    GameObject& director = rig.CreateChild("CameraMaster");
    auto& master = director.AddComponent<Game::CameraMaster>();
    Game::CameraState chaseState;
    chaseState.name = "Default";
    chaseState.camera = &virtualCamera;
    master.cameras.push_back(std::move(chaseState));

    Game::FramingTransposerData near;
    near.name = "Default";
    // The default preset takes its offset and distance from the chase camera built above, so
    // selecting it brings back the starting view. The rotation repeats the 12 degrees set there by
    // hand: change both together.
    near.offset = body.trackedObjectOffset;
    near.rotation = Vec3(12.0f, 0.0f, 0.0f);
    near.distance = body.cameraDistance;
    near.duration = 0.6f;
    // Starts as a copy of the default preset, so it keeps the duration of 0.6 and changes only the
    // name, offset, rotation and distance.
    Game::FramingTransposerData wide = near;
    wide.name = "Customer";
    wide.offset = Vec3(0.0f, 3.0f, 0.0f);
    wide.rotation = Vec3(20.0f, 0.0f, 0.0f);
    wide.distance = 18.0f;
    master.transposerDatas = {near, wide};

    // The arguments are the name, the mode, the field of view in degrees and the starting weight.
    // Fields not named here keep the defaults of CameraFovData.
    auto layer = [](const char* name, Game::CameraFovData::FovMode mode, float fov, float weight) {
        Game::CameraFovData data;
        data.dataName = name;
        data.mode = mode;
        data.fieldOfView = fov;
        data.weight = weight;
        return data;
    };
    using Mode = Game::CameraFovData::FovMode;
    Game::CameraFovData nitro = layer("Nitro Fov", Mode::Addition, 14.0f, 0.0f);
    nitro.registerToEvent = true;
    nitro.targetEvents = {{EventTypes::PlayerUsingNos, 1.0f, 0.35f, engine::Ease::OutQuad},
                          {EventTypes::PlayerStopUsingNos, 0.0f, 0.9f, engine::Ease::InOutSine}};
    // Only the default layer starts with weight 1. The three additions start at 0, so they are
    // listed but add nothing until their weight is raised.
    master.fovs = {layer("Default Fov", Mode::Equal, 58.0f, 1.0f), std::move(nitro),
                   layer("Boost Fov", Mode::Addition, 6.0f, 0.0f), layer("Speed Fov", Mode::Addition, 10.0f, 0.0f)};
    master.maxSpeed = 60.0f;
    master.maxAmplitude = 0.5f;
    return master;
}

}  // namespace

void BuildRace(GameObject& root, const LevelFile& file, engine::SplineComputer& track,
               GameClassesReferences& references) {
    // Must come before the podium and the camera rig, which both take this car's transform.
    PlayerComponentInfos& player = BuildPlayer(root);
    references.PlayerComponentInfos = &player;
    // The opponents' system must be started before the balancing that reads it.
    references.EnemyAISystem = &BuildOpponents(root, file.opponents);
    root.CreateChild("AIDifficultyChangeSystem").AddComponent<AIDifficultyChangeSystem>();
    root.CreateChild("PlacementController").AddComponent<PlacementController>();
    root.CreateChild("RaceClock").AddComponent<Vorn::Managers::Menu::RaceClock>();
    BuildRaceDisplay(root);
    BuildTutorials(root);
    BuildShowRoom(root, track, file, player.transform());
    references.CameraMaster = &BuildCameraRig(root, player.transform());
}

}  // namespace game::content
