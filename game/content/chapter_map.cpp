/*
 * Builds the scene of the chapter map: winding paths with level stations on coloured islands, a
 * menu panel, a camera, the sky and the light. BuildChapterMapScene makes the menu controller
 * first, then the chapters, the camera and the land, and wires them together with plain pointers.
 * One camera anchor links the parts: each chapter's path can place it, and the map camera follows
 * it. The chapter index drives the layout, since paths, islands and ground colours all take their
 * z from index times kChapterSpacing.
 */
#include "game/content/chapter_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/framing_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/world_text.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_computer.h"
#include "engine/spline/spline_positioner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/scenery/ground_look.h"
#include "game/core/initializer.h"
#include "game/core/main_manager.h"
#include "game/levels/chapter.h"
#include "game/levels/chapters_controller.h"
#include "game/levels/main_menu_controller.h"
#include "game/levels/menu_camera.h"
#include "game/levels/progress_controller.h"
#include "game/race/environment_controller.h"
#include "game/ui/game_panel.h"
#include "game/ui/main_menu.h"
#include "game/ui/menu_manager.h"
#include "game/utility/color_controller.h"
#include "game/utility/color_palette.h"
#include "game/utility/simple_motion.h"
#include "game/utility/triangulator.h"
#include "engine/assets/assets.h"

namespace game::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using Vorn::LevelSystem::Chapter;
using Vorn::LevelSystem::ChapterLevel;

// Each chapter's path winds over its own stretch of the map, the next one further along +Z.
constexpr float kChapterSpacing = 160.0f;
// A path point lies at most 28 from the middle line, so with half this width the drawn path stays
// within about 30.
constexpr float kPathWidth = 4.0f;

// Indexed by chapter, like kPathColors and the land colours in BuildMapLand. If kMapChapters
// grows, add an entry to each: a missing name would be a null pointer, and the compiler accepts a
// short list.
const std::array<const char*, kMapChapters> kChapterNames{"Green Valley", "Red Canyon", "Snow Peaks"};
const std::array<Color, kMapChapters> kPathColors{Color(0.35f, 0.75f, 0.4f, 1.0f), Color(0.85f, 0.5f, 0.3f, 1.0f),
                                                  Color(0.7f, 0.8f, 0.95f, 1.0f)};

// Eight points that swing from side to side, even ones left and odd ones right. In chapter 0,
// point 0 is at (-22, 0, 0) and point 1 at about (27.8, 0, 18). The path is 7 * 18 = 126 long in
// z, which leaves 34 free before the next chapter.
std::vector<engine::SplineComputer::Point> Winding(int chapter) {
    std::vector<engine::SplineComputer::Point> points;
    const float z0 = chapter * kChapterSpacing;
    for (int i = 0; i < 8; ++i) {
        engine::SplineComputer::Point point;
        // The sine moves each bend by up to 6 so that the turns look uneven; adding the chapter
        // number gives each path a different shape. It holds no random part, so the map is the
        // same on every run.
        point.position = Vec3((i % 2 == 0 ? -1.0f : 1.0f) * 22.0f + std::sin(i * 1.3f + chapter) * 6.0f, 0.0f,
                              z0 + i * 18.0f);
        points.push_back(point);
    }
    return points;
}

// Makes a new material on each call, unlike a cache; callers that want one to be shared keep it in
// a static.
engine::MaterialRef Paint(const std::string& name, Color color) { return std::make_shared<engine::Material>(name, color); }

// Makes one stop on the path: a label, a bobbing marker and a sparkle effect, each a child that
// the ChapterLevel keeps a pointer to. The index only goes into the object's name, and no place
// along the path is chosen here.
ChapterLevel& BuildStation(GameObject& parent, int index, engine::SplineComputer& path, bool boss) {
    static const engine::MaterialRef pointerPaint = Paint("MapPointer", Color(1.0f, 0.85f, 0.2f, 1.0f));
    static const engine::MaterialRef bossPaint = Paint("MapBossPointer", Color(0.9f, 0.2f, 0.2f, 1.0f));
    GameObject& object = parent.CreateChild("Station" + std::to_string(index));
    auto& station = object.AddComponent<ChapterLevel>();
    station.isBossLevel = boss;
    auto& place = object.AddComponent<engine::SplinePositioner>();
    place.SetSpline(&path);
    // The positioner moves the station itself, so label, pointer and effects come along as its
    // children. With rotation off they keep their offsets upright through the bends of the path.
    place.SetTarget(&object.transform());
    place.SetApplyRotation(false);

    GameObject& label = object.CreateChild("Label");
    label.transform().SetLocalPosition(Vec3(0.0f, 4.0f, 0.0f));
    auto& text = label.AddComponent<engine::WorldText>();
    text.characterSize = 0.6f;
    text.fontSize = 64;
    text.faceCamera = true;
    station.levelText = &text;

    GameObject& pointer = object.CreateChild("Pointer");
    pointer.transform().SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
    // The pointer bobs over its station; a locked one starts when it is first unlocked.
    auto& bob = pointer.AddComponent<SineMoveAnimation>();
    bob.speed = 0.8f;
    // The same as the pointer's local position above, so the marker does not jump when the motion
    // begins; it then rises by 0.6.
    bob.startPos = Vec3(0.0f, 1.5f, 0.0f);
    bob.endPos = Vec3(0.0f, 2.1f, 0.0f);
    bob.ease = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    auto& marker = pointer.AddComponent<engine::MeshRenderer>();
    // A boss station stands out by its wider marker as well as by its red paint.
    marker.mesh = engine::CylinderMesh(boss ? 1.6f : 1.1f, 2.5f, 20);
    marker.SetMaterial(0, boss ? bossPaint : pointerPaint);
    marker.castShadows = true;
    station.pointer = &pointer;

    GameObject& effects = object.CreateChild("CurrentLevelEffects");
    auto& sparkle = effects.AddComponent<engine::ParticleSystem>();
    sparkle.main.startLifetime = 1.0f;
    sparkle.main.startSpeed = 2.0f;
    sparkle.main.startSize = 0.4f;
    sparkle.main.startColor = Color(1.0f, 0.95f, 0.6f, 1.0f);
    // Leaves room to spare: 20 particles a second that live for one second come to about 20 at a
    // time.
    sparkle.main.maxParticles = 48;
    sparkle.emission.rateOverTime = 20.0f;
    sparkle.shape.shape = engine::ParticleShape::Sphere;
    sparkle.shape.radius = 1.5f;
    station.clePoint = &effects;
    station.cleAnimationDuration = 0.4f;
    return station;
}

// The index must be within 0 to kMapChapters - 1, since it picks the name and the colour without a
// check. The chapter comes back active; the caller switches it off.
Chapter& BuildChapter(GameObject& parent, int index, engine::Transform& cameraAnchor) {
    GameObject& object = parent.CreateChild("Chapter" + std::to_string(index));
    auto& chapter = object.AddComponent<Chapter>();
    chapter.chapterName = kChapterNames[static_cast<size_t>(index)];

    GameObject& pathObject = object.CreateChild("Path");
    auto& spline = pathObject.AddComponent<engine::SplineComputer>();
    // The points go in first, so the generator, the positioners and the stations below all work on
    // a finished curve.
    spline.SetPoints(Winding(index));
    auto& drawn = pathObject.AddComponent<engine::PathGenerator>();
    drawn.SetSpline(&spline);
    drawn.SetWidth(kPathWidth);
    drawn.SetColor(kPathColors[static_cast<size_t>(index)]);
    // The path is drawn as far as its clip range has grown.
    static const engine::MaterialRef pathPaint = [] {
        // White and shared by all chapters; the colour of a chapter is given to its PathGenerator
        // above.
        auto paint = Paint("MapPath", Color::white());
        paint->SetColor(engine::Material::kEmissionColor, Color(0.12f, 0.12f, 0.12f, 1.0f));
        return paint;
    }();
    auto& pathLook = pathObject.AddComponent<engine::MeshRenderer>();
    pathLook.SetSource(&drawn);
    pathLook.SetMaterials({pathPaint});

    // Every chapter places the one anchor the map camera follows; only the current chapter moves it.
    auto& follow = pathObject.AddComponent<engine::SplinePositioner>();
    follow.SetSpline(&spline);
    follow.SetTarget(&cameraAnchor);
    follow.SetApplyRotation(false);

    auto& progress = object.AddComponent<Vellox::Menu::ProgressController>();
    // The controller gets both the drawn path and the camera's positioner on the same spline, so
    // path growth and camera travel can run side by side.
    progress.progressPath = &drawn;
    progress.cameraPositioner = &follow;
    progress.progressionDuration = 0.8f;
    progress.progressionEase = engine::Ease::InOutSine;
    chapter.progressController = &progress;

    // The last station of a chapter is its boss level.
    for (int i = 0; i < kStationsPerChapter; ++i) BuildStation(object, i, spline, i == kStationsPerChapter - 1);
    // The stations must exist before this call looks for them, and UpdateLevels comes after it
    // because it works on the levels found.
    chapter.FindLevels();
    chapter.UpdateLevels(Color(0.9f, 0.25f, 0.2f, 1.0f), engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    return chapter;
}

Kavrel::Menu::MainMenu& BuildMapPanel(GameObject& root) {
    GameObject& canvasObject = root.CreateChild("MapCanvas");
    engine::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<engine::Canvas>().SetSortingOrder(4);
    canvasObject.AddComponent<engine::CanvasScaler>();
    GameObject& panelObject = engine::CreateUIChild(canvasObject, "MainMenu");
    auto& rect = engine::RectTransform::Of(panelObject);
    // Anchors in opposite corners with no extra size make the panel fill the canvas at any
    // resolution.
    rect.SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    rect.SetSizeDelta(engine::Vec2(0.0f));
    panelObject.AddComponent<engine::CanvasGroup>();
    auto& menu = panelObject.AddComponent<Kavrel::Menu::MainMenu>();

    GameObject& levelPanel = engine::CreateUIChild(panelObject, "LevelPanel");
    auto& panelRect = engine::RectTransform::Of(levelPanel);
    // Both anchors are one point, in the middle and 78 percent up, so the panel keeps its fixed
    // size of 700 by 220 around it.
    panelRect.SetAnchors(engine::Vec2(0.5f, 0.78f), engine::Vec2(0.5f, 0.78f));
    panelRect.SetSizeDelta(engine::Vec2(700.0f, 220.0f));
    auto& text = levelPanel.AddComponent<engine::Text>();
    text.SetFontSize(72);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label must not catch clicks meant for something beneath it.
    text.SetRaycastTarget(false);
    menu.levelPanel = &levelPanel;
    menu.levelT = &text;

    // The map controls of the game panel start the race: the map holds that button back during a step.
    if (auto* registry = engine::FindObjectOfType<Vorn::Managers::MainManager>()) {
        if (Vorn::Managers::MenuManager* menus = registry->MenuManager()) {
            // Empty groups and groups without a "PlayButton" are passed over. The loop does not
            // stop at a hit, so with several buttons the last one is kept.
            for (const auto& group : menus->GamePanel()->MapSceneObjects) {
                if (GameObject* play = group ? group->FindChild("PlayButton") : nullptr) {
                    menu.playButton = play->GetComponent<engine::Button>();
                }
            }
        }
    }
    return menu;
}

// The land under the chapters: each chapter's stretch in its own colour (meadow, canyon, snow), blended
// where they meet, in soft patches; the sun and air of a clear day over it.
// The outline of the island a chapter's path winds over: an irregular oval around its stretch of the
// map, counter-clockwise or not (the triangulator takes either), with a seam-free ripple.
std::vector<engine::Vec2> IslandOutline(int chapter, float grow) {
    constexpr int kCorners = 28;
    // 63 is half of the 126 that Winding covers in z, so the oval is centred on the path.
    const float z0 = chapter * kChapterSpacing + 63.0f;
    std::vector<engine::Vec2> outline;
    outline.reserve(kCorners);
    for (int i = 0; i < kCorners; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kCorners;
        // Whole multiples of the angle (3 and 5) make the ripple end where it began. It stays
        // between 0.81 and 1.19, so the half-width of 42 varies from about 34 to 50 and remains
        // wider than the path.
        const float ripple = 1.0f + 0.12f * std::sin(angle * 3.0f + chapter * 1.7f) + 0.07f * std::sin(angle * 5.0f + chapter);
        // The y of these points holds the map's z. The ripple depends only on angle and chapter,
        // so outlines with a different grow have the same shape, one inside the other.
        outline.emplace_back(std::cos(angle) * (42.0f + grow) * ripple, z0 + std::sin(angle) * (78.0f + grow) * ripple);
    }
    return outline;
}

// A flat mesh of the polygon cut by the triangulator, facing up at `height`.
std::shared_ptr<const engine::Mesh> Island(const std::vector<engine::Vec2>& outline, float height, Color color) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->drawOnly = true;
    // One vertex per outline point, in the same order, because the triangulator's indices count
    // the points of the outline.
    for (const engine::Vec2& point : outline) {
        mesh->positions.emplace_back(point.x, height, point.y);
        mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
        mesh->colors.push_back(color);
    }
    std::vector<int32_t> triangles = Vorn::Utility::Triangulator::Triangulate(outline);
    // The outline lies in x and z; seen from above in our left-handed frame its triangles come out
    // counter-clockwise for a counter-clockwise outline: turn them to face up.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const engine::Vec2 a = outline[static_cast<size_t>(triangles[i])];
        const engine::Vec2 b = outline[static_cast<size_t>(triangles[i + 1])];
        const engine::Vec2 c = outline[static_cast<size_t>(triangles[i + 2])];
        // Twice the signed area of the triangle. For (0,0), (1,0), (0,1) it is 1, so the last two
        // corners are swapped; a negative value keeps the order. Testing each triangle makes the
        // direction of the outline irrelevant.
        const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        const bool up = turn < 0.0f;
        for (size_t k : {size_t(0), up ? size_t(1) : size_t(2), up ? size_t(2) : size_t(1)}) {
            mesh->indices.push_back(static_cast<uint32_t>(triangles[i + k]));
        }
    }
    return mesh;
}

void BuildIslands(GameObject& root, const std::array<Color, kMapChapters>& lands) {
    GameObject& islands = root.CreateChild("Islands");
    // The colour sits in the vertices, so one white paint serves all islands.
    static const engine::MaterialRef paint = Paint("MapIsland", Color::white());
    for (int chapter = 0; chapter < kMapChapters; ++chapter) {
        const Color land = lands[static_cast<size_t>(chapter)];
        // The shore is the land colour moved 60 percent toward sand, so it still differs from
        // chapter to chapter.
        const Color shore = Color::Lerp(land, Color(0.95f, 0.88f, 0.65f, 1.0f), 0.6f);
        const Color heart = Color::Lerp(land, Color::white(), 0.18f);
        GameObject& rim = islands.CreateChild("Shore" + std::to_string(chapter));
        auto& rimLook = rim.AddComponent<engine::MeshRenderer>();
        // The surfaces are stacked 0.1 apart to keep them from flickering through each other:
        // ground at -0.3, shore at -0.2, island at -0.1, path at 0. The extra 6 lets the shore
        // show as a strip around the island.
        rimLook.mesh = Island(IslandOutline(chapter, 6.0f), -0.2f, shore);
        rimLook.SetMaterials({paint});
        GameObject& top = islands.CreateChild("Island" + std::to_string(chapter));
        auto& topLook = top.AddComponent<engine::MeshRenderer>();
        topLook.mesh = Island(IslandOutline(chapter, 0.0f), -0.1f, heart);
        topLook.SetMaterials({paint});
    }
}

// Lays the coloured ground grid, then sets the sky, the islands, the sky's drift and the sun. The
// same list of land colours feeds the ground and the islands, so they match.
void BuildMapLand(engine::Scene& scene, GameObject& root) {
    const std::array<Color, kMapChapters> lands{Color(0.45f, 0.7f, 0.35f, 1.0f), Color(0.78f, 0.52f, 0.32f, 1.0f),
                                                Color(0.86f, 0.9f, 0.95f, 1.0f)};
    constexpr float kCell = 10.0f;
    // The ground reaches 200 beyond the chapters at both ends. With three chapters z runs from
    // -200 to 680, which makes 88 rows of 44 cells.
    constexpr float kX0 = -220.0f, kX1 = 220.0f, kZ0 = -200.0f, kZ1 = kMapChapters * kChapterSpacing + 200.0f;
    const int columns = static_cast<int>((kX1 - kX0) / kCell), rows = static_cast<int>((kZ1 - kZ0) / kCell);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->drawOnly = true;
    mesh->positions.reserve(static_cast<size_t>(rows + 1) * static_cast<size_t>(columns + 1));
    // The capacity is at least the vertex count reserved just above; size() would still be 0 here.
    mesh->normals.reserve(mesh->positions.capacity());
    mesh->uvs.reserve(mesh->positions.capacity());
    mesh->colors.reserve(mesh->positions.capacity());
    mesh->indices.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 6);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float x = kX0 + c * kCell, z = kZ0 + r * kCell;
            // Works out to z / 160, held between 0 and the last chapter: z = 80 gives 0.5 and z =
            // 160 gives 1.
            const float zone = std::clamp((z - kChapterSpacing * 0.5f) / kChapterSpacing + 0.5f, 0.0f,
                                          static_cast<float>(kMapChapters - 1));
            // Held at the last but one chapter so that below + 1 stays a valid index. With three
            // chapters, zone 2 gives below = 1 and a full blend to colour 2. This needs at least
            // two chapters.
            const int below = std::min(static_cast<int>(zone), kMapChapters - 2);
            Color land = Color::Lerp(lands[static_cast<size_t>(below)], lands[static_cast<size_t>(below + 1)],
                                     std::clamp((zone - below - 0.3f) / 0.4f, 0.0f, 1.0f));
            const float patch = scenery::Patches(x, z, 60.0f, 5u);
            // The sign of the patch value chooses lighter or darker, its size how much; the factor
            // 0.12 keeps the patches faint.
            land = Color::Lerp(land, patch > 0 ? Color::white() : Color::black(), std::abs(patch) * 0.12f);
            land.a = 1.0f;
            mesh->positions.emplace_back(x, -0.3f, z);
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh->uvs.emplace_back(x / kCell, z / kCell);
            mesh->colors.push_back(land);
        }
    }
    // Vertices per row, one more than the cells, since each row closes with an extra vertex.
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r) {
        for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
            const uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            // a and b lie on the near edge, d and e one row further along +Z. This order has the
            // same turn that Island accepts as facing up; reversing it would turn the ground face
            // down.
            for (uint32_t i : {a, d, e, a, e, b}) mesh->indices.push_back(i);
        }
    }
    GameObject& ground = root.CreateChild("MapGround");
    auto& look = ground.AddComponent<engine::MeshRenderer>();
    look.mesh = std::move(mesh);
    look.SetMaterials({Paint("MapGround", Color::white())});

    const Color top(0.45f, 0.7f, 0.95f, 1.0f), bottom(0.92f, 0.95f, 0.98f, 1.0f);
    auto sky = Paint("MapSky", top);
    sky->shading = engine::ShadingModel::Sky;
    sky->SetColor("_TopColor", top);
    sky->SetColor("_BottomColor", bottom);
    // The scene and the ColorController below hold the same material, so a colour changed by the
    // controller appears in the sky.
    scene.skybox = sky;
    BuildIslands(root, lands);

    // The map's sky drifts slowly through a palette of skies.
    GameObject& cycle = root.CreateChild("SkyCycle");
    // Switched off while its fields are filled in, so the controller does not start before it has
    // its palette and material; it is switched on again once they are set.
    cycle.SetActive(false);
    auto& drift = cycle.AddComponent<ColorController>();
    drift.colorPalette = &engine::Assets::Load<ColorPalette>("managers/SkyPalette");
    drift.backgroundMat = std::move(sky);
    drift.bgTransitionSpeed = 0.3f;
    drift.delta = 0.01f;
    cycle.SetActive(true);

    GameObject& sun = root.CreateChild("Sun");
    sun.transform().SetRotation(
        engine::Quaternion::LookRotation(glm::normalize(Vec3(0.35f, -0.85f, 0.4f)), Vec3(0.0f, 0.0f, 1.0f)));
    auto& light = sun.AddComponent<engine::SceneLighting>();
    LightBySky(light, top, bottom, lands[0]);
    // Set after LightBySky so that these distances stand whatever that call puts there. They lie
    // well past the camera's distance of 70, which keeps the stations in view out of the fog.
    light.fogStart = 200.0f;
    light.fogEnd = 700.0f;
}

// The target is the shared anchor: MenuCamera holds it as its cameraTarget and the virtual camera
// follows it, so whatever moves the anchor moves the view. The real camera with its brain and the
// virtual camera are separate objects.
void BuildMapCamera(GameObject& root, GameObject& target, Vellox::Menu::MenuCamera& menuCamera) {
    menuCamera.cameraTarget = &target.transform();
    menuCamera.moveCameraTime = 0.6f;
    menuCamera.moveCameraEase = engine::Ease::InOutSine;

    GameObject& eye = root.CreateChild("MapMainCamera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>().fieldOfView = 50.0f;
    eye.AddComponent<engine::CameraBrain>();
    GameObject& view = root.CreateChild("MapCamera");
    auto& camera = view.AddComponent<engine::VirtualCamera>();
    camera.Follow = &target.transform();
    // Looks down at 55 degrees. With the distance of 70 below, the camera stands about 57 above
    // the anchor and 40 behind it.
    view.transform().SetLocalRotation(engine::Quaternion::Euler(55.0f, 0.0f, 0.0f));
    auto& body = view.AddComponent<engine::FramingTransposer>();
    body.bindingMode = engine::BindingMode::WorldSpace;
    body.cameraDistance = 70.0f;
    body.damping = Vec3(0.4f);
}

}  // namespace

void BuildChapterMapScene(engine::Scene& scene) {
    GameObject& root = scene.CreateGameObject("ChapterMap");
    // Above everything the map starts: the controllers find each other, the chapters take their state,
    // then the camera moves to the station that state made current.
    root.AddComponent<Vellox::Initializer>().runInitializer = true;
    auto& controller = root.CreateChild("MainMenuController").AddComponent<Vorn::Managers::MainMenuController>();
    // The controller's three links (panel, chapters, camera) are filled in one by one as the parts
    // are made; all are set before this function returns.
    controller.mainMenu = &BuildMapPanel(root);

    // Made before the chapters, because each of them is handed this transform to place.
    GameObject& anchor = root.CreateChild("CameraAnchor");
    GameObject& chaptersObject = root.CreateChild("Chapters");
    auto& chapters = chaptersObject.AddComponent<Vorn::LevelSystem::ChaptersController>();
    for (int i = 0; i < kMapChapters; ++i) {
        // Each chapter is built while active and then switched off, so that several positioners do
        // not pull at the one anchor. Showing a chapter is left to the controllers.
        BuildChapter(chaptersObject, i, anchor.transform()).gameObject().SetActive(false);
    }
    // Called after the loop, when all the chapter objects exist; any earlier it would miss those
    // still to be built.
    chapters.GetChapters();
    controller.chaptersController = &chapters;

    auto& menuCamera = root.CreateChild("MenuCamera").AddComponent<Vellox::Menu::MenuCamera>();
    controller.menuCamera = &menuCamera;
    BuildMapCamera(root, anchor, menuCamera);
    BuildMapLand(scene, root);
}

}  // namespace game::content
