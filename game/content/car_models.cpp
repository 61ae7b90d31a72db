#include "game/content/car_models.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/math/quaternion.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"

namespace game::content {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationClipRef;
using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::Vec3;

constexpr float kWheelRadius = 0.38f;
constexpr float kLeanDegrees = 28.0f;

// The mesh renderer draws one mesh with one material per slot; the head is its own mesh, so it takes the
// rider's head slot over whenever someone changes it (an opponent's skin does at initialisation).
class RiderHeadMaterial : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> rider;
    engine::Ref<engine::MeshRenderer> head;

protected:
    void LateUpdate() override {
        engine::MeshRenderer* from = rider.Get();
        engine::MeshRenderer* to = head.Get();
        if (!from || !to || from->materials().size() < 2 || to->materials().empty()) return;
        if (to->materials()[0] != from->materials()[1]) to->SetMaterial(0, from->materials()[1]);
    }
};

MaterialRef MakeMaterial(std::string name, Color color) {
    return std::make_shared<engine::Material>(std::move(name), color);
}

struct Palette {
    MaterialRef body, trim, glass, tyre, hub, riderBody, riderHead;
};

Palette MakePalette(const CarLook& look) {
    return {MakeMaterial("CarBody", look.body),       MakeMaterial("CarTrim", look.trim),
            MakeMaterial("CarGlass", look.glass),     MakeMaterial("CarTyre", look.tyre),
            MakeMaterial("CarHub", look.hub),         MakeMaterial("RiderBody", look.riderBody),
            MakeMaterial("RiderHead", look.riderHead)};
}

engine::MeshRenderer& Part(GameObject& parent, std::string name, std::shared_ptr<const engine::Mesh> mesh,
                           const MaterialRef& material, Vec3 position, Vec3 euler = Vec3(0.0f)) {
    GameObject& part = parent.CreateChild(std::move(name));
    part.transform().SetLocalPositionAndRotation(position, engine::Quaternion::Euler(euler));
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterials({material});
    return renderer;
}

engine::MeshRenderer& Box(GameObject& parent, std::string name, Vec3 size, const MaterialRef& material,
                          Vec3 position, Vec3 euler = Vec3(0.0f)) {
    return Part(parent, std::move(name), engine::BoxMesh(size), material, position, euler);
}

// A wheel is a bare pivot spinning about its local X; the tyre below it is turned to lie along that axis.
engine::Transform& Wheel(GameObject& root, std::string name, Vec3 position, float width,
                         const Palette& palette) {
    GameObject& pivot = root.CreateChild(std::move(name));
    pivot.transform().SetLocalPosition(position);
    Part(pivot, "Tyre", engine::CylinderMesh(kWheelRadius, width, 16), palette.tyre, Vec3(0.0f),
         Vec3(0, 0, 90));
    // The hub is off-centre so that the spin shows.
    Box(pivot, "Hub", Vec3(width + 0.02f, kWheelRadius * 0.9f, 0.12f), palette.hub, Vec3(0.0f));
    return pivot.transform();
}

// Shell shapes share the chassis; each is a child of the model root.
void SportShell(GameObject& shell, const Palette& p) {
    Box(shell, "Hull", Vec3(1.9f, 0.45f, 4.0f), p.body, Vec3(0, 0.55f, 0));
    Box(shell, "Nose", Vec3(1.8f, 0.22f, 1.0f), p.body, Vec3(0, 0.62f, 1.55f), Vec3(-12, 0, 0));
    Box(shell, "Screen", Vec3(1.4f, 0.35f, 0.08f), p.glass, Vec3(0, 0.9f, 0.35f), Vec3(-35, 0, 0));
    Box(shell, "Bumper", Vec3(2.0f, 0.2f, 0.25f), p.trim, Vec3(0, 0.4f, 2.05f));
    Box(shell, "Spoiler", Vec3(1.9f, 0.06f, 0.45f), p.trim, Vec3(0, 1.05f, -1.85f));
    Box(shell, "SpoilerStand", Vec3(0.8f, 0.3f, 0.1f), p.trim, Vec3(0, 0.88f, -1.8f));
}

void MuscleShell(GameObject& shell, const Palette& p) {
    Box(shell, "Hull", Vec3(2.0f, 0.6f, 4.2f), p.body, Vec3(0, 0.62f, 0));
    Box(shell, "Scoop", Vec3(0.6f, 0.18f, 0.9f), p.trim, Vec3(0, 1.0f, 1.2f));
    Box(shell, "Screen", Vec3(1.6f, 0.3f, 0.08f), p.glass, Vec3(0, 1.05f, 0.45f), Vec3(-25, 0, 0));
    Box(shell, "BumperFront", Vec3(2.1f, 0.22f, 0.2f), p.trim, Vec3(0, 0.42f, 2.15f));
    Box(shell, "BumperRear", Vec3(2.1f, 0.22f, 0.2f), p.trim, Vec3(0, 0.42f, -2.15f));
}

void BuggyShell(GameObject& shell, const Palette& p) {
    Box(shell, "Floor", Vec3(1.6f, 0.2f, 3.6f), p.trim, Vec3(0, 0.45f, 0));
    Box(shell, "Hood", Vec3(1.5f, 0.35f, 1.2f), p.body, Vec3(0, 0.68f, 1.3f), Vec3(-8, 0, 0));
    Box(shell, "Tail", Vec3(1.5f, 0.4f, 0.9f), p.body, Vec3(0, 0.7f, -1.4f));
    Box(shell, "RollBarLeft", Vec3(0.1f, 0.9f, 0.1f), p.trim, Vec3(-0.7f, 1.0f, -0.75f));
    Box(shell, "RollBarRight", Vec3(0.1f, 0.9f, 0.1f), p.trim, Vec3(0.7f, 1.0f, -0.75f));
    Box(shell, "RollBarTop", Vec3(1.5f, 0.1f, 0.1f), p.trim, Vec3(0, 1.45f, -0.75f));
}

void StreetBikeShell(GameObject& shell, const Palette& p) {
    Box(shell, "Tank", Vec3(0.45f, 0.4f, 1.1f), p.body, Vec3(0, 0.8f, 0.35f));
    Box(shell, "Fairing", Vec3(0.5f, 0.5f, 0.5f), p.body, Vec3(0, 0.85f, 1.05f), Vec3(-20, 0, 0));
    Box(shell, "Screen", Vec3(0.4f, 0.25f, 0.05f), p.glass, Vec3(0, 1.15f, 1.2f), Vec3(-40, 0, 0));
    Box(shell, "Frame", Vec3(0.3f, 0.25f, 1.9f), p.trim, Vec3(0, 0.55f, 0));
    Box(shell, "Tail", Vec3(0.35f, 0.2f, 0.6f), p.body, Vec3(0, 0.85f, -0.75f), Vec3(10, 0, 0));
}

void ChopperShell(GameObject& shell, const Palette& p) {
    Box(shell, "Tank", Vec3(0.4f, 0.3f, 0.8f), p.body, Vec3(0, 0.85f, 0.5f));
    Box(shell, "Fork", Vec3(0.12f, 0.12f, 0.9f), p.hub, Vec3(0, 0.7f, 1.05f), Vec3(-40, 0, 0));
    Box(shell, "Frame", Vec3(0.28f, 0.2f, 2.0f), p.trim, Vec3(0, 0.5f, 0));
    Box(shell, "Fender", Vec3(0.35f, 0.12f, 0.8f), p.body, Vec3(0, 0.8f, -0.95f));
}

void DirtBikeShell(GameObject& shell, const Palette& p) {
    Box(shell, "Tank", Vec3(0.4f, 0.35f, 0.8f), p.body, Vec3(0, 0.95f, 0.25f));
    Box(shell, "Plate", Vec3(0.45f, 0.4f, 0.06f), p.body, Vec3(0, 1.05f, 0.95f), Vec3(-15, 0, 0));
    Box(shell, "Frame", Vec3(0.25f, 0.5f, 1.6f), p.trim, Vec3(0, 0.65f, 0));
    Box(shell, "FenderFront", Vec3(0.3f, 0.08f, 0.6f), p.body, Vec3(0, 0.95f, 1.35f));
    Box(shell, "Seat", Vec3(0.3f, 0.12f, 0.9f), p.trim, Vec3(0, 1.0f, -0.5f));
}

using ShellBuilder = void (*)(GameObject&, const Palette&);
constexpr ShellBuilder kCarShells[] = {SportShell, MuscleShell, BuggyShell};
constexpr ShellBuilder kBikeShells[] = {StreetBikeShell, ChopperShell, DirtBikeShell};
constexpr const char* kCarShellNames[] = {"Body", "BodyMuscle", "BodyBuggy"};
constexpr const char* kBikeShellNames[] = {"Body", "BodyChopper", "BodyDirt"};

GameObject& BuildShell(GameObject& root, const CarLook& look, const Palette& palette, int shape) {
    GameObject& shell = root.CreateChild(look.bike ? kBikeShellNames[shape] : kCarShellNames[shape]);
    (look.bike ? kBikeShells : kCarShells)[shape](shell, palette);
    return shell;
}

AnimationClipRef Pose(std::string name, std::vector<engine::AnimationTrack> tracks) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 0.25f;
    clip->loop = true;
    clip->tracks = std::move(tracks);
    return clip;
}

engine::AnimationTrack Hold(AnimatedProperty property, Vec3 value) {
    return engine::AnimationTrack{"", property, {{0.0f, value}, {0.25f, value}}};
}

// The rider leans about its hip, its top toward the side it steers to (a positive turn about Z tips up
// toward left, so a lean to the right is negative).
const engine::AnimatorControllerRef& RiderController() {
    static const engine::AnimatorControllerRef controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->floatParameters = {"RiderBlend"};
        engine::AnimatorState lean;
        lean.name = "Lean";
        lean.blend = engine::BlendTree1D{
            "RiderBlend",
            {{-1.0f, Pose("LeanLeft", {Hold(AnimatedProperty::LocalEulerAngles, Vec3(0, 0, kLeanDegrees))})},
             {0.0f, Pose("Upright", {Hold(AnimatedProperty::LocalEulerAngles, Vec3(0.0f))})},
             {1.0f,
              Pose("LeanRight", {Hold(AnimatedProperty::LocalEulerAngles, Vec3(0, 0, -kLeanDegrees))})}}};
        c->states = {lean};
        return engine::AnimatorControllerRef(std::move(c));
    }();
    return controller;
}

struct Seat {
    float height, back;
};

constexpr Seat kCarSeat{0.78f, -0.35f};
constexpr Seat kBikeSeat{1.0f, -0.15f};

// The seat shifts the rider's weight into the curve while riding; the NOS pose crouches low and forward.
engine::AnimatorControllerRef MakeSeatController(Seat at) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->floatParameters = {"RiderBlend"};
    c->triggerParameters = {"NosBlend", "RideBlend"};
    const Vec3 seat(0.0f, at.height, at.back);
    engine::AnimatorState ride;
    ride.name = "Ride";
    ride.blend = engine::BlendTree1D{
        "RiderBlend",
        {{-1.0f, Pose("RideLeft", {Hold(AnimatedProperty::LocalPosition, seat + Vec3(-0.15f, 0, 0))})},
         {0.0f, Pose("RideCentre", {Hold(AnimatedProperty::LocalPosition, seat)})},
         {1.0f, Pose("RideRight", {Hold(AnimatedProperty::LocalPosition, seat + Vec3(0.15f, 0, 0))})}}};
    engine::AnimatorState nos;
    nos.name = "Nos";
    nos.clip = Pose("Crouch", {Hold(AnimatedProperty::LocalPosition, seat + Vec3(0, -0.22f, 0.25f)),
                               Hold(AnimatedProperty::LocalEulerAngles, Vec3(30, 0, 0))});
    c->states = {ride, nos};
    c->transitions = {{"Ride", "Nos", "NosBlend", 0.15f}, {"Nos", "Ride", "RideBlend", 0.25f}};
    c->defaultState = "Ride";
    return c;
}

const engine::AnimatorControllerRef& SeatController(bool bike) {
    static const engine::AnimatorControllerRef car = MakeSeatController(kCarSeat);
    static const engine::AnimatorControllerRef twoWheels = MakeSeatController(kBikeSeat);
    return bike ? twoWheels : car;
}

void BuildRider(GameObject& root, const CarLook& look, const Palette& palette, CarModel& model) {
    const Seat seat = look.bike ? kBikeSeat : kCarSeat;
    GameObject& seatObject = root.CreateChild("RiderSeat");
    seatObject.transform().SetLocalPosition(Vec3(0.0f, seat.height, seat.back));
    auto& parentAnimator = seatObject.AddComponent<engine::Animator>();
    parentAnimator.SetController(SeatController(look.bike));

    GameObject& rider = seatObject.CreateChild("Rider");
    auto& riderAnimator = rider.AddComponent<engine::Animator>();
    riderAnimator.SetController(RiderController());

    engine::MeshRenderer& body = Part(rider, "RiderBody", engine::CapsuleMesh(0.24f, 0.95f),
                                      palette.riderBody, Vec3(0.0f, 0.45f, 0.0f));
    body.SetMaterial(1, palette.riderHead);
    engine::MeshRenderer& head = Part(body.gameObject(), "Head", engine::SphereMesh(0.22f), palette.riderHead,
                                      Vec3(0.0f, 0.66f, 0.05f));
    auto& link = head.gameObject().AddComponent<RiderHeadMaterial>();
    link.rider = &body;
    link.head = &head;

    model.rider = &body;
    model.riderAnimator = &riderAnimator;
    model.parentAnimator = &parentAnimator;
}

}  // namespace

CarLook CarLook::Player() { return CarLook{}; }

CarLook CarLook::Opponent() {
    CarLook look;
    look.body = Color{0.15f, 0.45f, 0.85f, 1.0f};
    look.riderBody = Color{0.9f, 0.9f, 0.92f, 1.0f};
    look.riderHead = Color{0.85f, 0.2f, 0.15f, 1.0f};
    return look;
}

CarModel BuildCar(GameObject& parent, const CarLook& look) {
    const Palette palette = MakePalette(look);
    CarModel model;
    GameObject& root = parent.CreateChild("CarModel");
    model.root = &root;
    model.body = &BuildShell(root, look, palette, 0);
    if (look.bike) {
        model.wheels = {&Wheel(root, "WheelFront", Vec3(0, kWheelRadius, 1.05f), 0.22f, palette),
                        &Wheel(root, "WheelRear", Vec3(0, kWheelRadius, -1.0f), 0.26f, palette)};
    } else {
        const float x = 0.95f, front = 1.35f, rear = -1.3f;
        model.wheels = {&Wheel(root, "WheelFL", Vec3(-x, kWheelRadius, front), 0.3f, palette),
                        &Wheel(root, "WheelFR", Vec3(x, kWheelRadius, front), 0.3f, palette),
                        &Wheel(root, "WheelRL", Vec3(-x, kWheelRadius, rear), 0.34f, palette),
                        &Wheel(root, "WheelRR", Vec3(x, kWheelRadius, rear), 0.34f, palette)};
    }
    BuildRider(root, look, palette, model);
    return model;
}

std::vector<engine::Ref<GameObject>> BuildAlternativeModels(const CarModel& model, const CarLook& look) {
    GameObject& root = model.root.Checked();
    const Palette palette = MakePalette(look);
    std::vector<engine::Ref<GameObject>> shells{model.body};
    for (int shape = 1; shape < 3; ++shape) {
        GameObject& shell = BuildShell(root, look, palette, shape);
        shell.SetActive(false);
        shells.emplace_back(&shell);
    }
    return shells;
}

}  // namespace game::content
