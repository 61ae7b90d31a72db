/*
 * Fills an empty root object with the components, children and effects of the player's car, an
 * opponent or a NOS canister. The two car builders share helpers for the body, the sparks and the
 * road checker, and both follow one order: body, model, components, then the wiring of an info
 * component that points at the rest. The car layer ties the parts together, since the sparks and
 * the canister filter on the layer the body helper sets. Registration hands the builders over by
 * name, so it has to run before one of those names is asked for.
 */
#include "game/content/race_templates.h"

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_text.h"
#include "game/content/car_models.h"
#include "game/content/content.h"
#include "game/content/effect_templates.h"
#include "game/content/layers.h"
#include "game/currency/garage.h"
#include "game/currency/garage_catalog.h"
#include "game/race/ai_car_canvas.h"
#include "game/race/ai_component_info.h"
#include "game/race/ai_controller.h"
#include "game/race/ai_drive_data.h"
#include "game/race/ai_move_controller.h"
#include "game/race/character_animators_controller.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_random_skin.h"
#include "game/race/nos_collectable.h"
#include "game/race/player_assist_system.h"
#include "game/race/player_component_infos.h"
#include "game/vehicle/camera_feel.h"
#include "game/race/player_data.h"
#include "game/race/player_input_listener.h"
#include "game/race/player_move_controller.h"
#include "game/race/player_speed_controller.h"
#include "game/race/road_checker.h"
#include "game/vehicle/gear_system.h"
#include "game/vehicle/hit_vfx.h"
#include "game/vehicle/post_processing_controller.h"
#include "game/utility/simple_motion.h"
#include "game/vehicle/set_rpm_from_car.h"
#include "game/vehicle/skidmark_controller.h"
#include "game/vehicle/speed_fx.h"

namespace game::content {

namespace {

using engine::GameObject;
using engine::Vec3;

// The car's body as physics sees it: a capsule lying along the car, its lowest point on the road.
constexpr float kCarRadius = 0.9f;
constexpr float kCarLength = 3.8f;
constexpr float kCarMass = 1.0f;

// Both car builders call this first and later hand the returned body to their info component. It
// also puts the root on the car layer, which the masks in AddSparks and BuildCanister select, so a
// car on another layer would drop out of both.
engine::Rigidbody& CarBody(GameObject& root) {
    root.SetLayer(layers::kCar);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(kCarMass);
    // The track turns the car; contacts must not spin it.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    // Axis 2 is Z, the car's forward axis: smoke sits at negative z and the speed lines at
    // positive z.
    capsule.SetDirection(2);
    capsule.SetRadius(kCarRadius);
    capsule.SetHeight(kCarLength);
    // Raising the centre by one radius puts the capsule's underside at local y = 0 and its top at
    // 1.8, so the root's origin is at road level. A change of radius moves the centre with it.
    capsule.SetCenter(Vec3(0.0f, kCarRadius, 0.0f));
    return body;
}

// The particle system is looked up on the new child itself once `build` has run, so a builder
// passed here has to add it to the object it receives and not to a child of that object.
engine::Ref<engine::ParticleSystem> Effect(GameObject& parent, const char* name, Vec3 at,
                                           void (*build)(GameObject&)) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalPosition(at);
    build(object);
    return object.GetComponent<engine::ParticleSystem>();
}

// The checker is a child of its own with the grass spray nested under it, so the spray's offset is
// relative to the checker. The player's car stores the returned reference in its infos, while the
// opponent ignores it.
RoadChecker& AddRoadChecker(GameObject& root) {
    GameObject& checker = root.CreateChild("RoadChecker");
    auto& road = checker.AddComponent<RoadChecker>();
    road.grassParticle = Effect(checker, "GrassSpray", Vec3(0.0f, 0.2f, -1.6f), &BuildGrassSpray);
    return road;
}

void AddSparks(GameObject& root) {
    auto& sparks = root.AddComponent<HitVfx>();
    sparks.sparkleFX = PoolID::CarFrictionVFX;
    sparks.collisionLayer = engine::LayerMask::Of(layers::kCar);
}

// The player's car as chosen in the garage: its shell and its paint. Without a store (a tool building
// the template alone) it is the first of each.
CarLook ChosenPlayerLook() {
    CarLook look = CarLook::Player();
    // Leaving before the catalog is loaded means that building without a preferences store needs
    // no garage asset.
    if (!engine::Prefs::IsInstalled()) return look;
    using Vorn::Managers::Garage;
    using Vorn::Managers::GarageShelf;
    const auto& catalog = engine::Assets::Load<Vorn::Managers::GarageCatalog>("managers/Garage");
    look.shape = Garage::Chosen(catalog, GarageShelf::Models);
    const int paint = Garage::Chosen(catalog, GarageShelf::Paints);
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
    // With four paints, 3 takes the last one, while 4 or -1 keeps the default body colour.
    if (static_cast<size_t>(paint) < catalog.paints.size()) look.body = catalog.paints[static_cast<size_t>(paint)].color;
    return look;
}

// References to components are held while further ones are added and are only wired together at
// the end. This relies on AddComponent leaving existing components where they are in memory.
void BuildPlayerCar(GameObject& root) {
    root.SetTag("Player");
    engine::Rigidbody& body = CarBody(root);
    CarModel model = BuildCar(root, ChosenPlayerLook());

    auto& infos = root.AddComponent<PlayerComponentInfos>();
    auto& driver = root.AddComponent<DriverInfo>();
    driver.Character = Characters::Player;
    auto& speed = root.AddComponent<PlayerSpeedController>();
    auto& move = root.AddComponent<PlayerMoveController>();
    auto& assist = root.AddComponent<PlayerAssistSystem>();
    root.AddComponent<PlayerInputListener>();
    auto& animators = root.AddComponent<CharacterAnimatorsController>();
    // The animators come out of BuildCar, so the model has to be built before this component can
    // be filled in.
    animators.characterAnimator = model.riderAnimator;
    animators.parentAnimator = model.parentAnimator;
    auto& gears = root.AddComponent<Torvik::GearSystem>();
    auto& skids = root.AddComponent<SkidmarkController>();
    // The same wheels go to the speed controller below, so skid marks and wheel handling refer to
    // one set.
    for (const auto& wheel : model.wheels) skids.Wheels.push_back(wheel);
    AddSparks(root);
    root.AddComponent<CameraFeel>();

    // The engine note, driven by the revs of the car's speed.
    root.AddComponent<engine::EngineSoundSynth>();
    root.AddComponent<SetRPMFromCar>();

    speed.playerWheels = model.wheels;
    // The car is 3.8 long and centred on the root, which puts its tail at z = -1.9. This smoke
    // starts just behind the tail, the start smoke just inside it and lower down.
    speed.smokeFx = Effect(root, "NosSmoke", Vec3(0.0f, 0.5f, -2.0f), &BuildExhaustSmoke);
    speed.startSmokeFx = Effect(root, "StartSmoke", Vec3(0.0f, 0.2f, -1.8f), &BuildStartSmoke);
    RoadChecker& road = AddRoadChecker(root);

    GameObject& lines = root.CreateChild("SpeedLines");
    lines.transform().SetLocalPosition(Vec3(0.0f, 1.5f, 12.0f));
    BuildSpeedLines(lines);
    // BuildSpeedLines has to run first, because the particle system fetched here is the one it
    // puts on the object.
    lines.AddComponent<SpeedFx>().fx = lines.GetComponent<engine::ParticleSystem>();

    GameObject& look = root.CreateChild("SpeedLook");
    auto& volume = look.AddComponent<engine::PostProcessVolume>();
    // Speed shows at the edges; the road ahead and the cars beside the player stay readable.
    volume.profile.vignette = 0.3f;
    volume.profile.chromaticAberration = 0.25f;
    volume.profile.motionBlur = 0.3f;
    // At weight zero the profile above has no influence on the picture. The controller on the next
    // line receives the volume's address, so the volume has to live as long as the controller uses
    // it.
    volume.SetWeight(0.0f);
    look.AddComponent<PostProcessingController>().SpeedVolume = &volume;

    // From here on the infos gather what the other components need to find each other. A component
    // added to the car later stays unknown to them until it is also assigned here.
    infos.PlayerData = &engine::Assets::Load<PlayerData>("managers/PlayerData");
    infos.PlayerRigidbody = &body;
    infos.PlayerSpeedController = &speed;
    infos.PlayerMoveController = &move;
    infos.CharacterAnimatorsController = &animators;
    infos.PlayerDriverInfo = &driver;
    infos.GearSystem = &gears;
    infos.PlayerSkidMarkController = &skids;
    infos.PlayerRoadChecker = &road;

    assist.PlayerTransform = &root.transform();
    assist.PlayerRigidbody = &body;
}

// Follows the same steps as the player's car, with AI components in place of the input, speed and
// assist ones and a fixed look in place of the garage's choice. It has no gears, skid marks,
// engine sound or NOS smoke.
void BuildOpponent(GameObject& root) {
    engine::Rigidbody& body = CarBody(root);
    CarModel model = BuildCar(root, CarLook::Opponent());

    auto& driver = root.AddComponent<DriverInfo>();
    driver.Character = Characters::Enemy;
    auto& infos = root.AddComponent<AIComponentInfo>();
    root.AddComponent<AIController>();
    auto& move = root.AddComponent<AIMoveController>();
    auto& animators = root.AddComponent<CharacterAnimatorsController>();
    animators.characterAnimator = model.riderAnimator;
    animators.parentAnimator = model.parentAnimator;
    auto& skin = root.AddComponent<EnemyRandomSkin>();
    // The alternatives are built from the finished model and the same look that BuildCar received,
    // so this has to come after BuildCar, and both calls should keep using one look.
    skin.bikes = BuildAlternativeModels(model, CarLook::Opponent());
    skin.characterSkinnedMeshRenderer = model.rider;
    AddSparks(root);
    move.SmokeFx = Effect(root, "StartSmoke", Vec3(0.0f, 0.2f, -1.8f), &BuildStartSmoke);
    AddRoadChecker(root);

    // The place, floating just above the car and turned to the camera behind it: a line under a unit
    // high, so that a car ahead never hides the player's under its label.
    GameObject& label = root.CreateChild("PlacementLabel");
    // The capsule's top is at 1.8, so a height of 2.3 leaves half a unit between it and the label.
    label.transform().SetLocalPosition(Vec3(0.0f, 2.3f, 0.0f));
    auto& text = label.AddComponent<engine::WorldText>();
    text.characterSize = 0.18f;
    text.fontSize = 48;
    text.color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    text.faceCamera = true;
    // Anchored at its lower centre, the text grows upward from the label's point, so a larger size
    // does not sink into the car.
    text.anchor = engine::TextAnchor3D::LowerCenter;
    label.AddComponent<AICarCanvas>().carPlacementText = &text;

    infos.AIDriveData = &engine::Assets::Load<AIDriveData>("managers/AIDriveData");
    infos.CharacterAnimatorsController = &animators;
    infos.CharacterRigidbody = &body;
    infos.AIMoveController = &move;
    infos.AITransform = &root.transform();
}

// A canister's turn, in degrees per second.
constexpr float kCanisterSpinDegrees = 120.0f;

void BuildCanister(GameObject& root) {
    root.SetLayer(layers::kTrigger);
    auto& volume = root.AddComponent<engine::BoxCollider>();
    // A trigger reports the overlap without pushing back, so a car drives through the canister
    // instead of hitting it.
    volume.SetIsTrigger(true);
    volume.SetSize(Vec3(3.0f, 3.0f, 3.0f));

    // Function-local statics are created on the first call and reused by later ones, so all
    // canisters are given the same two material objects, however many a level holds.
    static const auto full = [] {
        auto paint = std::make_shared<engine::Material>("NosCanister", engine::Color(0.2f, 0.55f, 1.0f, 1.0f));
        // A faint glow of its own, so that it reads on the asphalt even in shade.
        paint->SetColor(engine::Material::kEmissionColor, engine::Color(0.05f, 0.2f, 0.45f, 1.0f));
        return paint;
    }();
    static const auto faded = [] {
        auto paint = std::make_shared<engine::Material>("NosCanisterGhost", engine::Color(0.6f, 0.8f, 1.0f, 0.3f));
        // The road shows through the ghost of a canister that was taken.
        paint->blend = engine::BlendMode::Alpha;
        return paint;
    }();
    GameObject& original = root.CreateChild("Original");
    auto& shape = original.AddComponent<engine::MeshRenderer>();
    shape.mesh = engine::CylinderMesh(0.55f, 1.6f, 16);
    shape.SetMaterial(0, full);
    shape.castShadows = true;
    GameObject& ghost = root.CreateChild("Ghost");
    auto& outline = ghost.AddComponent<engine::MeshRenderer>();
    // Same dimensions as the original's mesh, so the ghost fills exactly the space of the canister
    // it stands for. Change both together.
    outline.mesh = engine::CylinderMesh(0.55f, 1.6f, 16);
    outline.SetMaterial(0, faded);
    // A new canister starts with the original showing and the ghost switched off.
    ghost.SetActive(false);
    // Canisters turn on the spot, so that the eye finds them on the road ahead.
    for (GameObject* shown : {&original, &ghost}) {
        // The rotators sit on the two children and not on the root, so the trigger box keeps its
        // orientation. At 120 degrees per second a full turn takes three seconds.
        shown->AddComponent<Vorn::Utility::SimpleRotator>().rotationSpeed = Vec3(0.0f, kCanisterSpinDegrees, 0.0f);
    }

    auto& canister = root.AddComponent<Vellox::NosCollectable>();
    canister.nosAmount = 35.0f;
    // CarBody gives this layer to the player and the opponents alike, so the mask alone does not
    // tell them apart.
    canister.layers = engine::LayerMask::Of(layers::kCar);
    canister.original = &original;
    canister.ghost = &ghost;
    canister.refreshTime = 8.0f;
    canister.haveVfx = true;
    canister.vfxId = PoolID::NitroCollectBlue;
    canister.offset = 1.2f;
}

}  // namespace

void RegisterRaceTemplates() {
    engine::Templates::Register(kPlayerCarTemplate, &BuildPlayerCar);
    engine::Templates::Register(kOpponentTemplate, &BuildOpponent);
    engine::Templates::Register(kNosCanisterTemplate, &BuildCanister);
}

}  // namespace game::content
