#include "game/content/level_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_computer.h"
#include "game/content/layers.h"
#include "game/content/level_race.h"
#include "game/content/race_templates.h"
#include "game/content/level_look.h"
#include "game/content/level_physics.h"
#include "game/content/scenery/ground_look.h"
#include "game/content/scenery/props.h"
#include "game/content/scenery/track_look.h"
#include "game/core/game_classes_references.h"
#include "game/core/level_initializable_check.h"
#include "game/race/environment_controller.h"
#include "game/race/environment_info.h"
#include "game/race/level_info.h"
#include "game/race/nos_tutorial_controller.h"
#include "game/race/win_check.h"

namespace game::content {

namespace {

using engine::GameObject;

// Grass on either side of the road before the barrier, and how far the bed lies below the road's top.
constexpr float kShoulder = 5.0f;
constexpr float kBedBelowRoad = 0.04f;
constexpr float kVergeBelowBed = 0.16f;
using engine::SplineComputer;
using engine::SplineSample;
using engine::Vec3;

// The points with their normals leaning by the bank angle about the direction of travel there.
std::vector<SplineComputer::Point> ControlPoints(const TrackSpec& spec) {
    std::vector<SplineComputer::Point> points;
    points.reserve(spec.points.size());
    const size_t n = spec.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& before = spec.points[i == 0 ? (spec.closed ? n - 1 : 0) : i - 1].position;
        const Vec3& after = spec.points[i + 1 == n ? (spec.closed ? 0 : n - 1) : i + 1].position;
        Vec3 along = after - before;
        along.y = 0.0f;
        SplineComputer::Point point;
        point.position = spec.points[i].position;
        if (spec.points[i].bank != 0.0f && glm::length(along) > 1e-4f) {
            // A positive bank lowers the right edge: the road leans into a right-hand turn.
            point.normal = engine::Quaternion::AngleAxis(-spec.points[i].bank, glm::normalize(along)) * Vec3(0, 1, 0);
        }
        points.push_back(point);
    }
    return points;
}

GameObject& Marker(GameObject& parent, std::string name, const SplineSample& at, float sideways, float lift = 0.0f) {
    GameObject& marker = parent.CreateChild(std::move(name));
    marker.transform().SetPositionAndRotation(at.position + at.right * sideways + at.up * lift, at.rotation());
    return marker;
}

// The percent `distance` units before `percent` (never below 0).
double Behind(double percent, float distance, double length) {
    return std::max(0.0, percent - distance / length);
}

void BuildStartGrid(GameObject& root, const SplineComputer& track, const LevelFile& file, double length) {
    GameObject& grid = root.CreateChild("StartGrid");
    SplineSample sample;
    for (int slot = 0; slot < LevelFile::kGridSize; ++slot) {
        int row = slot / 2;
        float side = (slot % 2 == 0 ? -0.5f : 0.5f) * file.start.columnSpacing;
        // Each row stands a little further back, the right column half a row behind the left one.
        float back = row * file.start.rowSpacing + (slot % 2) * file.start.rowSpacing * 0.5f;
        track.Evaluate(Behind(file.start.percent, back, length), sample);
        Marker(grid, "Slot" + std::to_string(slot), sample, side);
    }
}

// How far the drawn ground reaches past the track's box: past the fog's end, so that its edge never shows.
constexpr float kGroundReach = 700.0f;
constexpr float kGroundCell = 30.0f;

engine::MeshRenderer& Draw(GameObject& object, std::shared_ptr<const engine::Mesh> mesh, engine::MaterialRef material) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterials({std::move(material)});
    return renderer;
}

engine::MaterialRef LitMaterial(std::string name, engine::Color color) {
    return std::make_shared<engine::Material>(std::move(name), color);
}

void BuildDecoration(GameObject& root, const SplineComputer& track, const LevelFile& file,
                     const scenery::GroundShape& ground) {
    GameObject& decoration = root.CreateChild("Decoration");
    engine::Rng rng(file.decoration.seed);
    SplineSample along;
    SplineSample nearest;
    const float clear = file.roadWidth + file.decoration.clearance;
    // Props keep off the barrier, a stride outside the bed's edge.
    const float wall = file.roadWidth + kShoulder + 1.5f;
    const double length = track.CalculateLength();
    const auto everywhere = scenery::PropsOf(file.scenery);
    const auto finishing = scenery::FinishPropsOf(file.scenery);
    int placed = 0;
    for (int attempt = 0; attempt < file.decoration.count * 8 && placed < file.decoration.count; ++attempt) {
        track.Evaluate(rng.value(), along);
        float side = (rng.value() < 0.5f ? -1.0f : 1.0f) * (clear + rng.Range(0.0f, file.ground.margin * 0.8f));
        Vec3 spot = along.position + along.right * side;
        // Where tracks double back, a spot beside one stretch can lie on another.
        track.Project(spot, nearest);
        Vec3 offset = spot - nearest.position;
        offset.y = 0.0f;
        const float away = glm::length(offset);
        if (away < clear) continue;
        const bool nearFinish = !finishing.empty() && std::abs(along.percent - file.finishPercent) * length < 220.0;
        const scenery::Prop prop = scenery::Pick(nearFinish ? finishing : everywhere, rng.value());
        const scenery::PropShape& shape = scenery::Shape(prop);
        GameObject& tree = decoration.CreateChild("Tree" + std::to_string(placed++));
        tree.transform().SetPosition(Vec3(spot.x, ground.HeightAt(spot.x, spot.z), spot.z));
        float scale = rng.Range(0.8f, 1.6f);
        scale = std::min(scale, std::max(0.3f, (away - wall) / shape.footprint));
        tree.transform().SetLocalScale(Vec3(scale));
        float turn = rng.Range(0.0f, 360.0f);
        if (prop == scenery::Prop::Stand || prop == scenery::Prop::Flag) {
            // Stands face the track (their local -X), flags fly along it.
            const Vec3 toward = -offset / away;
            turn = glm::degrees(std::atan2(toward.z, -toward.x)) + rng.Range(-8.0f, 8.0f);
        }
        tree.transform().SetRotation(engine::Quaternion::Euler(Vec3(0.0f, turn, 0.0f)));
        Draw(tree, shape.mesh, scenery::PropMaterial());
    }
}

void BuildTrackLook(GameObject& root, engine::PathGenerator& surface, engine::PathGenerator& shoulder,
                    const SplineComputer& track, const LevelFile& file, const scenery::GroundShape& ground) {
    auto asphalt = LitMaterial("RoadAsphalt", engine::Color::white());
    asphalt->mainTexture = scenery::AsphaltTexture();
    auto& road = surface.gameObject().AddComponent<engine::MeshRenderer>();
    road.SetSource(&surface);
    road.SetMaterials({asphalt});

    // The shoulder is a shade darker than the ground around it, so that the road's edge reads. It is
    // drawn a little below the bed the cars ride on (which lies too close under the road's top to be
    // told apart in the distance): its renderer stands lower than the ribbon's own object.
    GameObject& verge = shoulder.gameObject().CreateChild("Look");
    verge.transform().SetLocalPosition(Vec3(0.0f, -kVergeBelowBed, 0.0f));
    auto grass = LitMaterial("RoadShoulder", engine::Color(0.84f, 0.84f, 0.84f, 1.0f));
    // What lies on top is drawn first: the pixels of the shoulder and the ground hidden under the road
    // and the cars are then never shaded (most of a frame's cost on a rasteriser on the CPU).
    grass->renderOrder = 1;
    auto& bed = verge.AddComponent<engine::MeshRenderer>();
    bed.SetSource(&shoulder);
    bed.SetMaterials({grass});

    GameObject& blocks = root.CreateChild("BarrierBlocks");
    Draw(blocks, scenery::BarrierMesh(track, file.roadWidth + kShoulder), LitMaterial("Barrier", engine::Color::white()));

    GameObject& land = root.CreateChild("GroundLook");
    auto earth = LitMaterial("Ground", engine::Color::white());
    earth->renderOrder = 2;
    Draw(land, scenery::GroundMesh(ground, file.ground.color, kGroundReach, kGroundCell, file.decoration.seed), earth);
}

// A warm sun high behind the chase camera's left at the start, so that the cars show their lit side and
// throw short shadows forward and to the right; the air takes the sky's colours.
void BuildLighting(GameObject& environment, const SplineComputer& track, const LevelFile& file,
                   EnvironmentController& controller) {
    GameObject& sun = environment.CreateChild("Sun");
    const SplineSample start = track.Evaluate(file.start.percent);
    Vec3 forward = start.forward;
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, 1);
    const Vec3 right(forward.z, 0.0f, -forward.x);
    const Vec3 travel = glm::normalize(forward * 0.5f + right * 0.38f + Vec3(0.0f, -0.78f, 0.0f));
    sun.transform().SetRotation(engine::Quaternion::LookRotation(travel, forward));
    auto& light = sun.AddComponent<engine::SceneLighting>();
    light.sunColor = engine::Color(1.0f, 0.94f, 0.82f, 1.0f);
    light.sunIntensity = 0.8f;
    light.fogStart = kRaceFogStart;
    light.fogEnd = kRaceFogEnd;
    LightBySky(light, file.sky.top, file.sky.bottom, file.ground.color);
    controller.lighting = &light;
    controller.ground = file.ground.color;
}

}  // namespace

engine::MaterialRef LevelSky(const LevelFile& file, const std::string& name) {
    auto sky = std::make_shared<engine::Material>(name + "Sky", file.sky.top);
    sky->shading = engine::ShadingModel::Sky;
    sky->SetColor("_TopColor", file.sky.top);
    sky->SetColor("_BottomColor", file.sky.bottom);
    return sky;
}

void BuildLevelTree(GameObject& root, const LevelFile& file) {
    root.AddComponent<LevelInitializableCheck>();
    // The registry of the race objects must be the first initialisable object of the level.
    auto& references = root.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();

    auto& info = root.CreateChild("LevelInfo").AddComponent<LevelInfo>();
    info.AIDifficultySettings = file.difficulty;
    info.RoadWidths = file.roadWidth;

    GameObject& trackObject = root.CreateChild("TrackSpline");
    auto& track = trackObject.AddComponent<SplineComputer>();
    track.SetType(file.spline.type == TrackShape::BSpline ? engine::SplineType::BSpline : engine::SplineType::CatmullRom);
    track.SetClosed(file.spline.closed);
    track.SetSampleRate(file.spline.sampleRate);
    track.SetPoints(ControlPoints(file.spline));
    const double length = track.CalculateLength();

    GameObject& road = root.CreateChild("Road");
    road.SetLayer(layers::kRoad);
    auto& surface = road.AddComponent<engine::PathGenerator>();
    surface.SetSpline(&track);
    surface.SetWidth(file.roadWidth * 2.0f);
    surface.SetThickness(0.5f);
    surface.SetUvScale(engine::Vec2(1.0f, 1.0f / scenery::kAsphaltRepeat));

    // The cars ride on a bed a little wider than the road: the grass beside it is slow, not a fall.
    GameObject& bed = root.CreateChild("RoadBed");
    bed.SetLayer(layers::kRoad);
    bed.transform().SetPosition(Vec3(0.0f, -kBedBelowRoad, 0.0f));
    auto& shoulder = bed.AddComponent<engine::PathGenerator>();
    shoulder.SetSpline(&track);
    shoulder.SetWidth((file.roadWidth + kShoulder) * 2.0f);
    shoulder.SetThickness(0.5f);
    shoulder.SetColor(file.ground.color);
    // The cars ride on the bed's top face. Its underside and side walls, which no car reaches (the
    // barriers stand on its edges), stay out of the collider: a car touches the same faces, and the
    // collider's tree holds a quarter of the triangles to build, and to search at every step.
    auto& top = bed.AddComponent<engine::PathGenerator>();
    top.SetSpline(&track);
    top.SetWidth(shoulder.width());
    AddRoadCollider(bed, top.mesh());
    engine::Object::DestroyImmediate(&top);
    AddBarriers(root, track, file.roadWidth + kShoulder);

    AddGround(root, track, file);
    const scenery::GroundShape ground(track, file.roadWidth + kShoulder);
    BuildTrackLook(root, surface, shoulder, track, file, ground);

    SplineSample sample;
    track.Evaluate(file.finishPercent, sample);
    GameObject& finish = Marker(root, "FinishLine", sample, 0.0f);
    finish.SetLayer(layers::kTrigger);
    AddTriggerBox(finish, Vec3(file.roadWidth * 2.0f + 6.0f, 10.0f, 2.0f), Vec3(0, 5, 0));
    finish.AddComponent<WinCheck>();

    BuildStartGrid(root, track, file, length);

    GameObject& canisters = root.CreateChild("NosCanisters");
    for (size_t i = 0; i < file.nosCanisters.size(); ++i) {
        track.Evaluate(file.nosCanisters[i].percent, sample);
        GameObject& place = Marker(canisters, "Canister" + std::to_string(i), sample, file.nosCanisters[i].offset, 1.0f);
        engine::Templates::Instantiate(engine::Templates::Get(kNosCanisterTemplate), &place.transform());
    }
    if (file.nosTutorial) {
        track.Evaluate(file.nosTutorial->percent, sample);
        GameObject& point = Marker(root, "NosTutorialPoint", sample, 0.0f);
        point.SetLayer(layers::kTrigger);
        AddTriggerBox(point, Vec3(file.roadWidth * 2.0f + 6.0f, 10.0f, 2.0f), Vec3(0, 5, 0));
        point.AddComponent<NosTutorialController>();
    }

    GameObject& environment = root.CreateChild("Environment");
    auto& controller = environment.AddComponent<EnvironmentController>();
    controller.EnvironmentInfo = &engine::Assets::Load<EnvironmentInfo>("managers/EnvironmentInfo");
    auto& look = environment.AddComponent<LevelLook>();
    look.skyTop = file.sky.top;
    look.skyBottom = file.sky.bottom;
    look.ground = file.ground.color;
    look.sky = LevelSky(file, root.name());
    BuildLighting(environment, track, file, controller);
    BuildDecoration(root, track, file, ground);

    BuildRace(root, file, track, references);
}

void BuildLevelScene(engine::Scene& scene, const std::string& name) {
    const LevelFile& file = engine::Assets::Load<LevelFile>("levels/" + name);
    GameObject& root = scene.CreateGameObject(name);
    BuildLevelTree(root, file);
    // The level's own sky, which the random skies of later levels replace.
    scene.skybox = root.GetComponentInChildren<LevelLook>(true)->sky;
}

}  // namespace game::content
