/*
 * Builds car and bike models from primitive meshes and repaints their bodies. BuildCar turns a
 * CarLook into a Palette, then adds shell, wheels and rider under one root and returns references
 * to them in a CarModel. A shell starts as a table of boxes, which MergeShell joins into one mesh
 * with a sub-mesh per paint role; the order of those roles decides which material goes into which
 * slot. Shared meshes, paints and animator controllers live in function-local statics, filled on
 * first use and kept for the rest of the run. BuildAlternativeModels needs a model that BuildCar
 * has made.
 */
#include "game/content/car_models.h"

#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <utility>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/math/quaternion.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "game/content/scenery/low_poly.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game::content {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationClipRef;
using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::Vec3;

// BuildCar also uses this as the height of the wheel pivots, so the tyres touch the road at y = 0
// whatever the radius.
constexpr float kWheelRadius = 0.38f;
constexpr float kLeanDegrees = 28.0f;

enum class Role { Body, Trim, Glass, Hub };
// MergeShell walks this list, so it fixes the order of sub-meshes and material slots. A role
// missing here would drop its boxes from the merged shell without any error.
constexpr Role kRoles[] = {Role::Body, Role::Trim, Role::Glass, Role::Hub};

// One box of a shell in the model's space: full edge lengths, then the centre, then a turn in
// degrees. The default turn lets the tables leave it out for upright boxes.
struct BoxPart {
    Role role;
    Vec3 size;
    Vec3 position;
    Vec3 euler{0.0f};
};

// Paints shared by every car that wears the same colour, so that their parts draw instanced. The
// player's body is its own (it glows); nobody changes a shared paint in place.
MaterialRef SharedPaint(const std::string& name, Color color) {
    // The name is part of the key, so equal colours under different names stay separate materials.
    // Colours match only when their floats are exactly equal, and entries are never removed, so
    // each new colour adds one paint for good.
    static std::map<std::tuple<std::string, float, float, float, float>, MaterialRef> paints;
    const auto key = std::make_tuple(name, color.r, color.g, color.b, color.a);
    auto it = paints.find(key);
    if (it == paints.end()) it = paints.emplace(key, std::make_shared<engine::Material>(name, color)).first;
    return it->second;
}

struct Palette {
    MaterialRef body, trim, glass, tyre, hub, riderBody, riderHead;
    // The reference points into this palette and is valid only as long as the palette is;
    // BuildShell copies it into its material list at once.
    const MaterialRef& Of(Role role) const {
        switch (role) {
            case Role::Body: return body;
            case Role::Trim: return trim;
            case Role::Glass: return glass;
            case Role::Hub: return hub;
        }
        // Reached only by a value outside the enum, since each named role returns above.
        return body;
    }
};

MaterialRef BodyPaint(const CarLook& look) {
    if (!look.glow) return SharedPaint("CarBody", look.body);
    // A glowing body gets a new material on each call, so its emission never reaches the shared
    // paint of another car. It keeps the name "CarBody", by which PaintBody finds it.
    auto paint = std::make_shared<engine::Material>("CarBody", look.body);
    // The emission is 22 percent of the body colour: a red of 0.86 glows with about 0.19.
    paint->SetColor(engine::Material::kEmissionColor, look.body * 0.22f);
    return paint;
}

Palette MakePalette(const CarLook& look) {
    // The values fill Palette by position and are all of one type, so a swapped pair would compile
    // and silently mix up the paints. Keep this order equal to the order of the members.
    return {BodyPaint(look),
            SharedPaint("CarTrim", look.trim),
            SharedPaint("CarGlass", look.glass),
            SharedPaint("CarTyre", look.tyre),
            SharedPaint("CarHub", look.hub),
            SharedPaint("RiderBody", look.riderBody),
            SharedPaint("RiderHead", look.riderHead)};
}

// The matrices apply from right to left: scale, then turn, then move. That way the scale follows
// the box's own axes and the position is not turned or stretched.
engine::Mat4 Placement(Vec3 position, Vec3 euler, Vec3 scale = Vec3(1.0f)) {
    return glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(engine::Quaternion::Euler(euler)) *
           glm::scale(engine::Mat4(1.0f), scale);
}

// The parts of one role merged: one sub-mesh per role that the shell uses, in the order of kRoles.
struct ShellMesh {
    std::shared_ptr<const engine::Mesh> mesh;
    // roles[i] is the paint role of sub-mesh i, which BuildShell relies on when it fills the
    // slots.
    std::vector<Role> roles;
    // The body parts a little larger and turned inside out: drawn behind the body, only its rim shows.
    std::shared_ptr<const engine::Mesh> rim;
};

ShellMesh MergeShell(const std::vector<BoxPart>& parts) {
    ShellMesh shell;
    std::vector<std::shared_ptr<const engine::Mesh>> groups;
    for (Role role : kRoles) {
        scenery::LowPoly merged;
        for (const BoxPart& part : parts) {
            // The box is already built to size, so its placement only turns and moves it.
            if (part.role == role) merged.Append(*engine::BoxMesh(part.size), Placement(part.position, part.euler), Color::white());
        }
        // A role without boxes adds neither a mesh nor an entry in roles, which keeps the two
        // lists in step. The chopper has no glass, so its slots 0, 1 and 2 are body, trim and hub.
        if (merged.mesh().indices.empty()) continue;
        groups.push_back(merged.Build());
        shell.roles.push_back(role);
    }
    shell.mesh = engine::CombineAsSubMeshes(groups);
    constexpr float kRim = 0.07f;
    scenery::LowPoly rim;
    for (const BoxPart& part : parts) {
        if (part.role != Role::Body) continue;
        // Each side moves out by kRim, so an edge grows by twice that: the sport body of 1.9 x
        // 0.45 x 4.0 becomes 2.04 x 0.59 x 4.14. The centre stays where it was.
        const Vec3 grown = part.size + Vec3(kRim * 2.0f);
        rim.Append(*engine::BoxMesh(Vec3(1.0f)), Placement(part.position, part.euler, grown), Color::white());
    }
    engine::Mesh inverted = rim.mesh();
    // Swapping two corners reverses a triangle's winding, (0, 1, 2) to (0, 2, 1), so its front now
    // faces inward. The normals are negated below to agree with it.
    for (size_t i = 0; i + 2 < inverted.indices.size(); i += 3) std::swap(inverted.indices[i + 1], inverted.indices[i + 2]);
    for (Vec3& n : inverted.normals) n = -n;
    shell.rim = std::make_shared<const engine::Mesh>(std::move(inverted));
    return shell;
}

const MaterialRef& RimPaint() {
    static const MaterialRef rim = [] {
        auto paint = std::make_shared<engine::Material>("PlayerRim", Color(1.0f, 0.97f, 0.86f, 1.0f));
        // Unlit keeps the rim evenly bright on the side turned away from the sun too.
        paint->shading = engine::ShadingModel::Unlit;
        return paint;
    }();
    return rim;
}

// Puts a renderer on the object, with materials[i] painting sub-mesh i. Shadows are on by default;
// the returned reference lets a caller change that, as BuildShell does for the rim.
engine::MeshRenderer& Draw(GameObject& object, std::shared_ptr<const engine::Mesh> mesh,
                           std::vector<MaterialRef> materials) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterials(std::move(materials));
    renderer.castShadows = true;
    return renderer;
}

// A tyre lying along the wheel's X with an off-centre hub, so that the spin shows: one mesh, the tyre
// in slot 0 and the hub in slot 1.
std::shared_ptr<const engine::Mesh> WheelMesh(float width) {
    // Keyed by the exact width. BuildCar asks for 0.22, 0.26, 0.3 and 0.34, so front and rear
    // wheels have meshes of their own, while left and right share one.
    static std::map<float, std::shared_ptr<const engine::Mesh>> wheels;
    auto it = wheels.find(width);
    if (it != wheels.end()) return it->second;
    const std::shared_ptr<const engine::Mesh> parts[] = {engine::CylinderMesh(kWheelRadius, width, 12),
                                                         engine::BoxMesh(Vec3(width + 0.02f, kWheelRadius * 0.9f, 0.12f))};
    // The quarter turn about Z lays the cylinder's axis along X, the axis the wheel spins about;
    // the hub bar is built along X already.
    const engine::Mat4 placements[] = {Placement(Vec3(0.0f), Vec3(0, 0, 90)), engine::Mat4(1.0f)};
    return wheels.emplace(width, engine::CombineAsSubMeshes(parts, placements)).first->second;
}

// A wheel is a bare pivot spinning about its local X.
engine::Transform& Wheel(GameObject& root, std::string name, Vec3 position, float width,
                         const Palette& palette) {
    // The pivot carries no renderer; the mesh hangs below it in "Tyre". The returned transform is
    // the one to turn, and its origin is the axle.
    GameObject& pivot = root.CreateChild(std::move(name));
    pivot.transform().SetLocalPosition(position);
    Draw(pivot.CreateChild("Tyre"), WheelMesh(width), {palette.tyre, palette.hub});
    return pivot.transform();
}

// Shell shapes share the chassis; each is a child of the model root.
std::vector<BoxPart> SportShell() {
    return {{Role::Body, Vec3(1.9f, 0.45f, 4.0f), Vec3(0, 0.55f, 0)},
            {Role::Body, Vec3(1.8f, 0.22f, 1.0f), Vec3(0, 0.62f, 1.55f), Vec3(-12, 0, 0)},
            {Role::Body, Vec3(1.5f, 0.32f, 1.5f), Vec3(0, 0.9f, -0.45f)},
            {Role::Glass, Vec3(1.4f, 0.35f, 0.08f), Vec3(0, 0.9f, 0.35f), Vec3(-35, 0, 0)},
            {Role::Trim, Vec3(2.0f, 0.2f, 0.25f), Vec3(0, 0.4f, 2.05f)},
            {Role::Trim, Vec3(1.9f, 0.06f, 0.45f), Vec3(0, 1.05f, -1.85f)},
            {Role::Trim, Vec3(0.8f, 0.3f, 0.1f), Vec3(0, 0.88f, -1.8f)}};
}

std::vector<BoxPart> MuscleShell() {
    return {{Role::Body, Vec3(2.0f, 0.6f, 4.2f), Vec3(0, 0.62f, 0)},
            {Role::Body, Vec3(1.7f, 0.3f, 1.4f), Vec3(0, 1.05f, -0.5f)},
            {Role::Trim, Vec3(0.6f, 0.18f, 0.9f), Vec3(0, 1.0f, 1.2f)},
            {Role::Glass, Vec3(1.6f, 0.3f, 0.08f), Vec3(0, 1.05f, 0.45f), Vec3(-25, 0, 0)},
            {Role::Trim, Vec3(2.1f, 0.22f, 0.2f), Vec3(0, 0.42f, 2.15f)},
            {Role::Trim, Vec3(2.1f, 0.22f, 0.2f), Vec3(0, 0.42f, -2.15f)}};
}

// The roll bar fits by its numbers: posts centred at 1.0 and 0.9 tall end at 1.45, the height of
// the crossbar, whose 1.5 width reaches the outer faces of the posts at x = -0.75 and 0.75. No
// glass is used, so this shell has two sub-meshes.
std::vector<BoxPart> BuggyShell() {
    return {{Role::Trim, Vec3(1.6f, 0.2f, 3.6f), Vec3(0, 0.45f, 0)},
            {Role::Body, Vec3(1.5f, 0.35f, 1.2f), Vec3(0, 0.68f, 1.3f), Vec3(-8, 0, 0)},
            {Role::Body, Vec3(1.5f, 0.4f, 0.9f), Vec3(0, 0.7f, -1.4f)},
            {Role::Trim, Vec3(0.1f, 0.9f, 0.1f), Vec3(-0.7f, 1.0f, -0.75f)},
            {Role::Trim, Vec3(0.1f, 0.9f, 0.1f), Vec3(0.7f, 1.0f, -0.75f)},
            {Role::Trim, Vec3(1.5f, 0.1f, 0.1f), Vec3(0, 1.45f, -0.75f)}};
}

std::vector<BoxPart> StreetBikeShell() {
    return {{Role::Body, Vec3(0.45f, 0.4f, 1.1f), Vec3(0, 0.8f, 0.35f)},
            {Role::Body, Vec3(0.5f, 0.5f, 0.5f), Vec3(0, 0.85f, 1.05f), Vec3(-20, 0, 0)},
            {Role::Glass, Vec3(0.4f, 0.25f, 0.05f), Vec3(0, 1.15f, 1.2f), Vec3(-40, 0, 0)},
            {Role::Trim, Vec3(0.3f, 0.25f, 1.9f), Vec3(0, 0.55f, 0)},
            {Role::Body, Vec3(0.35f, 0.2f, 0.6f), Vec3(0, 0.85f, -0.75f), Vec3(10, 0, 0)}};
}

// The tilted bar is the fork. It is the one shell part painted with the hub colour, so this is the
// only shell with a hub slot.
std::vector<BoxPart> ChopperShell() {
    return {{Role::Body, Vec3(0.4f, 0.3f, 0.8f), Vec3(0, 0.85f, 0.5f)},
            {Role::Hub, Vec3(0.12f, 0.12f, 0.9f), Vec3(0, 0.7f, 1.05f), Vec3(-40, 0, 0)},
            {Role::Trim, Vec3(0.28f, 0.2f, 2.0f), Vec3(0, 0.5f, 0)},
            {Role::Body, Vec3(0.35f, 0.12f, 0.8f), Vec3(0, 0.8f, -0.95f)}};
}

// The thin box at z = 1.35 is the front mudguard. Its underside at 0.91 clears the front tyre,
// whose top is at 0.76.
std::vector<BoxPart> DirtBikeShell() {
    return {{Role::Body, Vec3(0.4f, 0.35f, 0.8f), Vec3(0, 0.95f, 0.25f)},
            {Role::Body, Vec3(0.45f, 0.4f, 0.06f), Vec3(0, 1.05f, 0.95f), Vec3(-15, 0, 0)},
            {Role::Trim, Vec3(0.25f, 0.5f, 1.6f), Vec3(0, 0.65f, 0)},
            {Role::Body, Vec3(0.3f, 0.08f, 0.6f), Vec3(0, 0.95f, 1.35f)},
            {Role::Trim, Vec3(0.3f, 0.12f, 0.9f), Vec3(0, 1.0f, -0.5f)}};
}

using ShellParts = std::vector<BoxPart> (*)();
// The shape number indexes these four tables alike, so a new shell needs an entry in both the
// function and the name table of its chassis, and kShellCount has to follow.
constexpr ShellParts kCarShells[] = {SportShell, MuscleShell, BuggyShell};
constexpr ShellParts kBikeShells[] = {StreetBikeShell, ChopperShell, DirtBikeShell};
constexpr const char* kCarShellNames[] = {"Body", "BodyMuscle", "BodyBuggy"};
constexpr const char* kBikeShellNames[] = {"Body", "BodyChopper", "BodyDirt"};

// The shape is used as an index without a check, so callers pass 0 to kShellCount - 1. The
// returned reference stays valid, because a std::map does not move its entries when others are
// added.
const ShellMesh& Shell(bool bike, int shape) {
    static std::map<std::pair<bool, int>, ShellMesh> shells;
    auto it = shells.find({bike, shape});
    if (it == shells.end()) it = shells.emplace(std::make_pair(bike, shape), MergeShell((bike ? kBikeShells : kCarShells)[shape]())).first;
    return it->second;
}

GameObject& BuildShell(GameObject& root, const CarLook& look, const Palette& palette, int shape) {
    GameObject& object = root.CreateChild(look.bike ? kBikeShellNames[shape] : kCarShellNames[shape]);
    const ShellMesh& shell = Shell(look.bike, shape);
    std::vector<MaterialRef> materials;
    // Follows shell.roles rather than kRoles, because a shell may leave roles out.
    for (Role role : shell.roles) materials.push_back(palette.Of(role));
    Draw(object, shell.mesh, std::move(materials));
    if (look.glow) {
        // The rim is a child of the shell object, so it is hidden and shown together with its
        // shell when shapes are exchanged.
        engine::MeshRenderer& rim = Draw(object.CreateChild("Rim"), shell.rim, {RimPaint()});
        rim.castShadows = false;
    }
    return object;
}

AnimationClipRef Pose(std::string name, std::vector<engine::AnimationTrack> tracks) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Equal to the time of the last key in Hold; change the two together.
    clip->length = 0.25f;
    clip->loop = true;
    clip->tracks = std::move(tracks);
    return clip;
}

// Two equal keys at both ends of the clip, so the value stands still however long the pose loops.
engine::AnimationTrack Hold(AnimatedProperty property, Vec3 value) {
    return engine::AnimationTrack{"", property, {{0.0f, value}, {0.25f, value}}};
}

// The rider leans about its hip, its top toward the side it steers to (a positive turn about Z tips up
// toward left, so a lean to the right is negative).
const engine::AnimatorControllerRef& RiderController() {
    // One controller serves every rider; each Animator in BuildRider is given the same reference.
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

// Offsets from the model's origin: height is y, and back goes into z as it stands, so a negative
// value sits behind the middle.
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
    // The clips hold whole positions, not offsets, so the seat's place is baked into them and each
    // seat needs a controller of its own. On the car seat, full right is (0.15, 0.78, -0.35) and
    // the crouch is (0, 0.56, -0.10).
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
    // Each way has its own trigger, and the names must match the state names above. Going into the
    // crouch takes 0.15, coming back a slower 0.25.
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
    // The same place as in the "RideCentre" pose, so the rider sits right even before the animator
    // has written a position.
    seatObject.transform().SetLocalPosition(Vec3(0.0f, seat.height, seat.back));
    auto& parentAnimator = seatObject.AddComponent<engine::Animator>();
    parentAnimator.SetController(SeatController(look.bike));

    GameObject& rider = seatObject.CreateChild("Rider");
    auto& riderAnimator = rider.AddComponent<engine::Animator>();
    riderAnimator.SetController(RiderController());

    // One mesh, the suit in slot 0 and the helmet in slot 1, so that a skin is two material slots.
    static const std::shared_ptr<const engine::Mesh> figure = [] {
        const std::shared_ptr<const engine::Mesh> parts[] = {engine::CapsuleMesh(0.24f, 0.95f), engine::SphereMesh(0.22f)};
        const engine::Mat4 placements[] = {engine::Mat4(1.0f), Placement(Vec3(0.0f, 0.66f, 0.05f), Vec3(0.0f))};
        return engine::CombineAsSubMeshes(parts, placements);
    }();
    GameObject& bodyObject = rider.CreateChild("RiderBody");
    // Raises the figure above the rider's origin, which is the hip it leans about. The helmet's
    // centre ends up 0.45 + 0.66 = 1.11 above that point, so a lean swings it the furthest.
    bodyObject.transform().SetLocalPosition(Vec3(0.0f, 0.45f, 0.0f));
    engine::MeshRenderer& body = Draw(bodyObject, figure, {palette.riderBody, palette.riderHead});

    model.rider = &body;
    model.riderAnimator = &riderAnimator;
    model.parentAnimator = &parentAnimator;
}

}  // namespace

CarLook CarLook::Player() {
    CarLook look;
    look.glow = true;
    return look;
}

// Trim, glass, tyre and hub keep the defaults of CarLook, so opponents share those paints with the
// player.
CarLook CarLook::Opponent() {
    CarLook look;
    look.body = Color{0.22f, 0.42f, 0.72f, 1.0f};
    look.riderBody = Color{0.9f, 0.9f, 0.92f, 1.0f};
    look.riderHead = Color{0.85f, 0.2f, 0.15f, 1.0f};
    return look;
}

CarModel BuildCar(GameObject& parent, const CarLook& look) {
    const Palette palette = MakePalette(look);
    CarModel model;
    GameObject& root = parent.CreateChild("CarModel");
    model.root = &root;
    // A shape outside the range falls back to the first shell, for example 3 or -1 to 0.
    // BuildAlternativeModels repeats this rule and must keep to the same one.
    const int shape = look.shape >= 0 && look.shape < kShellCount ? look.shape : 0;
    model.body = &BuildShell(root, look, palette, shape);
    if (look.bike) {
        model.wheels = {&Wheel(root, "WheelFront", Vec3(0, kWheelRadius, 1.05f), 0.22f, palette),
                        &Wheel(root, "WheelRear", Vec3(0, kWheelRadius, -1.0f), 0.26f, palette)};
    } else {
        // The chassis is the same for each car shell, so these places hold for all three shapes.
        // The list order is the one CarModel promises: front before rear, left before right.
        const float x = 0.95f, front = 1.35f, rear = -1.3f;
        model.wheels = {&Wheel(root, "WheelFL", Vec3(-x, kWheelRadius, front), 0.3f, palette),
                        &Wheel(root, "WheelFR", Vec3(x, kWheelRadius, front), 0.3f, palette),
                        &Wheel(root, "WheelRL", Vec3(-x, kWheelRadius, rear), 0.34f, palette),
                        &Wheel(root, "WheelRR", Vec3(x, kWheelRadius, rear), 0.34f, palette)};
    }
    BuildRider(root, look, palette, model);
    auto& shadow = root.AddComponent<engine::BlobShadow>();
    shadow.size = look.bike ? engine::Vec2(1.1f, 2.8f) : engine::Vec2(2.4f, 4.6f);
    return model;
}

// Pass the look the model was built with: its shape tells which shell exists already. With shape 1
// the result holds shapes 1, 0, 2, so an index into it is not a shape number.
std::vector<engine::Ref<GameObject>> BuildAlternativeModels(const CarModel& model, const CarLook& look) {
    GameObject& root = model.root.Checked();
    const Palette palette = MakePalette(look);
    std::vector<engine::Ref<GameObject>> shells{model.body};
    const int own = look.shape >= 0 && look.shape < kShellCount ? look.shape : 0;
    for (int shape = 0; shape < kShellCount; ++shape) {
        if (shape == own) continue;
        GameObject& shell = BuildShell(root, look, palette, shape);
        // Only the model's own shell stays visible; the others wait, hidden, in the same place.
        shell.SetActive(false);
        shells.emplace_back(&shell);
    }
    return shells;
}

// Swaps the material instead of recolouring it, since other cars may wear the same one. On a
// glowing car the plain shared paint takes the place of its own glowing paint.
void PaintBody(engine::GameObject& carModel, engine::Color color) {
    const MaterialRef paint = SharedPaint("CarBody", color);
    // The true also takes in inactive children, so the hidden shells are repainted as well.
    for (engine::MeshRenderer* renderer : carModel.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const auto& materials = renderer->materials();
        for (size_t slot = 0; slot < materials.size(); ++slot) {
            // The body's slot is found by name, so trim, glass and the "PlayerRim" material stay
            // as they are. Renaming the paint in BodyPaint would make this loop do nothing.
            if (materials[slot] && materials[slot]->name() == "CarBody") renderer->SetMaterial(static_cast<int>(slot), paint);
        }
    }
}

}  // namespace game::content

