#include "game/content/proving_ground.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/engine_sound_synth.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/world_text.h"
#include "game/camera/chase_cam.h"
#include "game/content/car_models.h"
#include "game/content/effect_templates.h"
#include "game/content/layers.h"
#include "game/vehicle/audio_system.h"
#include "game/vehicle/gear_system.h"
#include "game/vehicle/pallorn_vehicle_controller.h"
#include "game/vehicle/reset_vehicle.h"
#include "game/vehicle/skidmarks.h"
#include "game/vehicle/tire_smoke.h"
#include "game/vehicle/vehicle_engine_revs.h"
#include "game/vehicle/wheel_skid.h"

namespace game::content {

namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
namespace Vector3 = engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;
// The car's mounts sit this far above the ground under its model.
constexpr float kRideHeight = 0.6f;
constexpr float kRoadLift = 0.03f;

engine::MaterialRef Paint(const char* name, Color color) {
    return std::make_shared<engine::Material>(name, color);
}

GameObject& Solid(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                  engine::MaterialRef paint, Vec3 position,
                  engine::Quat rotation = engine::Quaternion::identity()) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalPositionAndRotation(position, rotation);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterials({std::move(paint)});
    return object;
}

// A box that is drawn and driven on.
GameObject& Slab(GameObject& parent, const char* name, Vec3 size, engine::MaterialRef paint, Vec3 position,
                 engine::Quat rotation = engine::Quaternion::identity()) {
    GameObject& object = Solid(parent, name, engine::BoxMesh(size), std::move(paint), position, rotation);
    object.SetLayer(layers::kRoad);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
}

// A surface generated as rows of points across it; each row joins the next with quads facing up.
class StripMesh {
public:
    void AddRow(const std::vector<Vec3>& row) {
        const auto width = static_cast<uint32_t>(row.size());
        const auto start = static_cast<uint32_t>(mesh_->positions.size());
        for (const Vec3& p : row) mesh_->positions.push_back(p);
        if (rowWidth_ != 0 && width == rowWidth_) {
            const uint32_t previous = start - width;
            for (uint32_t k = 0; k + 1 < width; ++k)
                Quad(previous + k, previous + k + 1, start + k, start + k + 1);
        }
        rowWidth_ = width;
    }
    std::shared_ptr<Mesh> Finish() {
        mesh_->normals.assign(mesh_->positions.size(), Vec3(0.0f));
        for (size_t t = 0; t < mesh_->indices.size(); t += 3) {
            const uint32_t a = mesh_->indices[t], b = mesh_->indices[t + 1], c = mesh_->indices[t + 2];
            const Vec3 n = Vector3::Cross(mesh_->positions[b] - mesh_->positions[a],
                                          mesh_->positions[c] - mesh_->positions[a]);
            for (uint32_t v : {a, b, c}) mesh_->normals[v] += n;
        }
        for (Vec3& n : mesh_->normals) n = Vector3::Normalize(n);
        return mesh_;
    }

private:
    // Two triangles wound so that their front faces the sky.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh_->positions;
        const Vec3 n = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        if (n.y < 0.0f) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    void Quad(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1) {
        Triangle(a0, b0, b1);
        Triangle(a0, b1, a1);
    }

    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    uint32_t rowWidth_ = 0;
};

GameObject& Surface(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                    engine::MaterialRef paint) {
    GameObject& object = Solid(parent, name, mesh, std::move(paint), Vec3(0.0f));
    object.SetLayer(layers::kRoad);
    object.AddComponent<engine::MeshCollider>().SetSharedMesh(std::move(mesh));
    return object;
}

// A closed loop of road: two straights along Z joined by half circles, banked in the bends so that the
// outer edge stands up to meet a car thrown wide. A skirt closes the raised edge down to the ground.
std::shared_ptr<Mesh> BankedLoop(Vec3 centre, float straight, float radius, float width, float bankDegrees) {
    StripMesh strip;
    const float bendLength = kPi * radius;
    const float total = 2.0f * straight + 2.0f * bendLength;
    const float easing = 25.0f;  // metres over which the bank comes in and goes out
    const int rows = static_cast<int>(total / 2.0f);
    // How far into a bend a point of the loop lies (negative on the straights), so that the bank comes
    // in smoothly across each junction: the loop runs straight, bend, straight, bend.
    const float bends[2][2] = {{straight, straight + bendLength}, {2.0f * straight + bendLength, total}};
    auto intoBend = [&](float at) {
        float best = -total;
        for (const auto& bend : bends) {
            for (float shift : {-total, 0.0f, total}) {
                const float a = bend[0] + shift, b = bend[1] + shift;
                const float depth = at >= a && at <= b ? std::min(at - a, b - at)
                                                       : -std::min(std::abs(at - a), std::abs(at - b));
                best = std::max(best, depth);
            }
        }
        return best;
    };
    for (int k = 0; k <= rows; ++k) {
        const float s = total * static_cast<float>(k) / static_cast<float>(rows);
        Vec3 point, outward;
        const float bank = std::clamp((intoBend(s) + easing * 0.5f) / easing, 0.0f, 1.0f);
        // Laid out: right straight going +Z, far bend, left straight going -Z, near bend.
        const float half = straight / 2.0f;
        if (s < straight) {
            point = centre + Vec3(radius, 0.0f, -half + s);
            outward = Vec3(1.0f, 0.0f, 0.0f);
        } else if (s < straight + bendLength) {
            const float along = s - straight;
            const float angle = along / radius;
            outward = Vec3(std::cos(angle), 0.0f, std::sin(angle));
            point = centre + Vec3(0.0f, 0.0f, half) + outward * radius;
        } else if (s < 2.0f * straight + bendLength) {
            point = centre + Vec3(-radius, 0.0f, half - (s - straight - bendLength));
            outward = Vec3(-1.0f, 0.0f, 0.0f);
        } else {
            const float along = s - 2.0f * straight - bendLength;
            const float angle = kPi + along / radius;
            outward = Vec3(std::cos(angle), 0.0f, std::sin(angle));
            point = centre + Vec3(0.0f, 0.0f, -half) + outward * radius;
        }
        const float tilt = bankDegrees * engine::Mathf::Deg2Rad * bank;
        const Vec3 inner = point - outward * (width * 0.5f) + Vec3(0.0f, kRoadLift, 0.0f);
        const Vec3 outer =
            inner + outward * (width * std::cos(tilt)) + Vec3(0.0f, width * std::sin(tilt), 0.0f);
        const Vec3 foot(outer.x + outward.x * 0.01f, 0.0f, outer.z + outward.z * 0.01f);
        strip.AddRow({inner, outer, foot});
    }
    return strip.Finish();
}

// A flat rectangle centred on `centre`, cut into square cells of about `cell`.
std::shared_ptr<Mesh> Grid(Vec3 centre, engine::Vec2 size, float cell) {
    StripMesh strip;
    const int across = std::max(1, static_cast<int>(size.x / cell));
    const int along = std::max(1, static_cast<int>(size.y / cell));
    std::vector<Vec3> row(static_cast<size_t>(across) + 1);
    for (int k = 0; k <= along; ++k) {
        const float z = centre.z - size.y * 0.5f + size.y * static_cast<float>(k) / static_cast<float>(along);
        for (int i = 0; i <= across; ++i) {
            row[static_cast<size_t>(i)] =
                Vec3(centre.x - size.x * 0.5f + size.x * static_cast<float>(i) / static_cast<float>(across),
                     centre.y, z);
        }
        strip.AddRow(row);
    }
    return strip.Finish();
}

// A lane of rolling bumps along Z.
std::shared_ptr<Mesh> Bumps(Vec3 start, float length, float width, float height, float wavelength) {
    StripMesh strip;
    const int rows = static_cast<int>(length / 0.25f);
    for (int k = 0; k <= rows; ++k) {
        const float z = length * static_cast<float>(k) / static_cast<float>(rows);
        const float y = kRoadLift + height * 0.5f * (1.0f - std::cos(2.0f * kPi * z / wavelength));
        strip.AddRow({start + Vec3(-width * 0.5f, y, z), start + Vec3(width * 0.5f, y, z)});
    }
    return strip.Finish();
}

void BuildCourse(GameObject& root) {
    const auto grass = Paint("GroundGrass", Color(0.42f, 0.62f, 0.33f, 1.0f));
    const auto concrete = Paint("GroundConcrete", Color(0.62f, 0.62f, 0.6f, 1.0f));
    const auto asphalt = Paint("GroundAsphalt", Color(0.24f, 0.24f, 0.27f, 1.0f));
    const auto ramp = Paint("GroundRamp", Color(0.9f, 0.55f, 0.12f, 1.0f));
    const auto cone = Paint("GroundCone", Color(1.0f, 0.4f, 0.05f, 1.0f));
    const auto line = Paint("GroundLine", Color(0.95f, 0.95f, 0.9f, 1.0f));

    // Flat areas are drawn as grids of cells rather than one quad: the fog is worked out per vertex.
    // The ground is a mesh rather than a box: a box as large as the field overlaps the car's box all the
    // time and is tested against it every step, and the wheels' casts sweep meshes exactly and quickly.
    Surface(root, "Ground", Grid(Vec3(0.0f, 0.0f, 200.0f), Vec2(1400.0f, 1400.0f), 25.0f), grass)
        .SetLayer(layers::kGround);
    // The pad and the painted lanes lie flush on the ground; only the ground is driven on there.
    Solid(root, "Pad", Grid(Vec3(0.0f, 0.005f, 0.0f), Vec2(80.0f, 80.0f), 10.0f), concrete, Vec3(0.0f));
    const float straight = kProvingGroundStraightEnd - 40.0f;
    Solid(root, "Straight", Grid(Vec3(0.0f, 0.01f, 40.0f + straight * 0.5f), Vec2(14.0f, straight), 7.0f),
          asphalt, Vec3(0.0f));
    for (float z = 50.0f; z < kProvingGroundStraightEnd; z += 12.0f) {
        Solid(root, "Dash", engine::BoxMesh(Vec3(0.25f, 0.02f, 4.0f)), line, Vec3(0.0f, 0.012f, z));
    }

    // Two kickers in a lane beside the straight, which stays clear for the top speed: the second is
    // steeper, for a longer flight.
    for (auto [foot, pitch] :
         {std::pair{kProvingGroundRamp1, 10.0f}, std::pair{kProvingGroundRamp2, 14.0f}}) {
        const float length = 10.0f, thickness = 1.0f;
        const float rad = pitch * engine::Mathf::Deg2Rad;
        // Centre of a box whose top face rises from the foot for `length`.
        const Vec3 centre =
            foot + Vec3(0.0f, std::sin(rad) * length * 0.5f - std::cos(rad) * thickness * 0.5f,
                        std::cos(rad) * length * 0.5f + std::sin(rad) * thickness * 0.5f);
        Slab(root, "Ramp", Vec3(8.0f, thickness, length), ramp, centre,
             engine::Quaternion::Euler(-pitch, 0.0f, 0.0f));
    }

    Surface(root, "Bumps", Bumps(kProvingGroundBumps, kProvingGroundBumpsLength, 10.0f, 0.12f, 4.0f),
            asphalt);

    Solid(root, "SlalomLane",
          Grid(kProvingGroundSlalom + Vec3(0.0f, 0.01f, 80.0f), Vec2(12.0f, 160.0f), 6.0f), asphalt,
          Vec3(0.0f));
    Solid(root, "RampLane", Grid(kProvingGroundRamp1 + Vec3(0.0f, 0.01f, 60.0f), Vec2(8.0f, 240.0f), 8.0f),
          asphalt, Vec3(0.0f));
    for (int k = 0; k < 9; ++k) {
        const Vec3 at = kProvingGroundSlalom +
                        Vec3(k % 2 == 0 ? -1.5f : 1.5f, 0.4f, 10.0f + 17.0f * static_cast<float>(k));
        Solid(root, "Cone", engine::CylinderMesh(0.3f, 0.8f, 10), cone, at);
    }

    // Its skirt is seen from outside and in.
    auto loopPaint = Paint("GroundLoop", Color(0.24f, 0.24f, 0.27f, 1.0f));
    loopPaint->doubleSided = true;
    Surface(root, "BankedLoop",
            BankedLoop(kProvingGroundLoopCentre, kProvingGroundLoopStraight, kProvingGroundLoopRadius,
                       kProvingGroundLoopWidth, kProvingGroundLoopBank),
            loopPaint);
}

AnimationCurve Curve(std::initializer_list<engine::Keyframe> keys) { return AnimationCurve(keys); }

// The car's tuning: quick off the line and still pulling near the top, steering that calms with
// speed, grip that softens at speed so a hard turn slides, and a counter-steer that catches the tail.
void Tune(Torvik::PallornVehicleController& car) {
    car.MaxSpeed = 42.0f;
    car.Acceleration = 13.0f;
    car.AccelerationCurve =
        Curve({{0.0f, 1.0f, 0.0f, -0.2f}, {0.6f, 0.8f, -0.6f, -0.6f}, {1.0f, 0.35f, -1.5f, 0.0f}});
    car.MaxTurnAngle = 30.0f;
    car.turnCurve = Curve({{-1.0f, 0.5f}, {0.0f, 1.0f}, {0.35f, 0.55f, -1.0f, -0.4f}, {1.0f, 0.3f}});
    car.brakeAcceleration = 30.0f;
    car.RollingResistance = 2.0f;
    car.FrictionCoefficient = 1.4f;
    car.sideFrictionCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    car.forwardFrictionCurve = Curve({{0.0f, 1.0f}, {0.4f, 0.8f, -0.6f, -0.6f}, {1.0f, 0.5f}});
    car.AutoCounterSteer = true;
    car.springForce = 30000.0f;
    car.springDamper = 3000.0f;
    car.DownForce = 5.0f;
    car.wheelRadius = 0.38f;
    car.skidmarkWidth = 0.3f;
}

GameObject& BuildCarRig(GameObject& root) {
    GameObject& car = root.CreateChild("PallornCar");
    car.transform().SetPosition(kProvingGroundStart);
    car.SetLayer(layers::kCar);
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(1500.0f);
    // The shell reaches further below the mounts than a wheel's radius: a car that bottoms out on a
    // hard landing still has its casts start clear of the ground and finds its wheels again.
    auto& shell = car.AddComponent<engine::BoxCollider>();
    shell.SetSize(Vec3(1.8f, 0.74f, 3.9f));
    shell.SetCenter(Vec3(0.0f, -0.05f, 0.0f));

    // The model stands on the ground under the mounts; its wheels move to the car so that they share the
    // mounts' frame and ride the suspension.
    const CarModel model = BuildCar(car, CarLook::Player());
    model.root.Checked().transform().SetLocalPosition(Vec3(0.0f, -kRideHeight, 0.0f));

    car.AddComponent<Torvik::GearSystem>();
    auto& controller = car.AddComponent<Torvik::PallornVehicleController>();
    Tune(controller);
    controller.groundLayers = engine::LayerMask{~static_cast<int32_t>(1u << layers::kCar)};
    controller.VehicleBody = &model.body.Checked().transform();
    controller.WheelSkid = engine::Templates::Get(kWheelSkidTemplate);
    controller.SkidMarkController = engine::Templates::Get(kSkidmarksTemplate);
    const char* mounts[] = {"MountFL", "MountFR", "MountRL", "MountRR"};
    for (size_t i = 0; i < model.wheels.size(); ++i) {
        engine::Transform& wheel = model.wheels[i].Checked();
        wheel.SetParent(&car.transform(), true);
        controller.Wheels.emplace_back(&wheel);
        controller.HardPoints[i] = &car.CreateChild(mounts[i]).transform();
    }
    GameObject& air = car.CreateChild("AirCentreOfMass");
    air.transform().SetLocalPosition(Vec3(0.0f, -0.3f, 0.15f));
    controller.CenterOfMass_air = &air.transform();

    auto& synth = car.AddComponent<engine::EngineSoundSynth>();
    synth.volume = Torvik::AudioSystem::kIdleVolume;
    synth.maxRPMLimit = 6800.0f;
    auto& audio = car.AddComponent<Torvik::AudioSystem>();
    audio.engineSound = &synth;
    auto& revs = car.AddComponent<Torvik::VehicleEngineRevs>();
    revs.engineSound = &synth;
    revs.car = &controller;
    car.AddComponent<Torvik::ResetVehicle>();
    return car;
}

void BuildChaseCamera(GameObject& root, GameObject& car) {
    GameObject& anchor = car.CreateChild("CameraAnchor");
    anchor.transform().SetLocalPosition(Vec3(0.0f, 3.0f, -9.5f));
    GameObject& target = car.CreateChild("CameraTarget");
    target.transform().SetLocalPosition(Vec3(0.0f, 0.6f, 4.0f));

    GameObject& eye = root.CreateChild("MainCamera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.transform().SetPosition(car.transform().TransformPoint(anchor.transform().localPosition()));
    eye.transform().LookAt(target.transform().position());
    eye.AddComponent<engine::Camera>().fieldOfView = 60.0f;
    auto& chase = eye.AddComponent<ChaseCam>();
    chase.moveTo.emplace_back(&anchor.transform());
    chase.lookAt = &target.transform();
    chase.chaseTime = 0.2f;
    chase.shakeDuration = 0.0f;
    chase.shakeAmount = 0.1f;
}

void BuildSign(GameObject& root) {
    GameObject& sign = root.CreateChild("Sign");
    sign.transform().SetLocalPositionAndRotation(Vec3(0.0f, 4.5f, 30.0f), engine::Quaternion::identity());
    auto& text = sign.AddComponent<engine::WorldText>();
    text.SetText("W/S or arrows: drive   A/D: steer\nSpace: brake   R: back on the wheels");
    text.characterSize = 0.12f;
    text.fontSize = 48;
}

void BuildSkidmarks(GameObject& root) {
    auto paint = std::make_shared<engine::Material>("Skidmarks", Color(1.0f, 1.0f, 1.0f, 1.0f));
    paint->blend = engine::BlendMode::Alpha;
    paint->shading = engine::ShadingModel::Unlit;
    auto& marks = root.AddComponent<Torvik::Skidmarks>();
    marks.skidmarksMaterial = std::move(paint);
}

void BuildWheelSkid(GameObject& root) {
    auto& skid = root.AddComponent<Torvik::WheelSkid>();
    GameObject& smoke = root.CreateChild("TyreSmoke");
    BuildTyreSmoke(smoke);
    skid.smoke = &smoke.AddComponent<Torvik::TireSmoke>();
}

}  // namespace

void RegisterProvingGround() {
    engine::Templates::Register(kSkidmarksTemplate, BuildSkidmarks);
    engine::Templates::Register(kWheelSkidTemplate, BuildWheelSkid);
    engine::SceneManager::Register(kProvingGroundScene, "Scenes/ProvingGround.scene", BuildProvingGround);
}

void BuildProvingGround(engine::Scene& scene) {
    GameObject& root = scene.CreateGameObject("ProvingGround");
    auto sky = Paint("ProvingGroundSky", Color(0.4f, 0.62f, 0.95f, 1.0f));
    sky->shading = engine::ShadingModel::Sky;
    sky->SetColor("_TopColor", Color(0.3f, 0.55f, 0.95f, 1.0f));
    sky->SetColor("_BottomColor", Color(0.92f, 0.9f, 0.82f, 1.0f));
    scene.skybox = sky;
    GameObject& sun = root.CreateChild("Sun");
    sun.transform().SetRotation(engine::Quaternion::Euler(45.0f, 35.0f, 0.0f));
    auto& lighting = sun.AddComponent<engine::SceneLighting>();
    lighting.fogColor = Color(0.92f, 0.9f, 0.82f, 1.0f);
    lighting.fogStart = 200.0f;
    lighting.fogEnd = 900.0f;

    BuildCourse(root);
    GameObject& car = BuildCarRig(root);
    BuildChaseCamera(root, car);
    BuildSign(root);
}

}  // namespace game::content
