/*
 * Puts together a small playable scene that shows the toolkit's parts at work: a sliding car with
 * a chase camera, a recoloured sky, a triangulated star and a few moving props. BuildToolkitScene
 * creates the objects and wires them to one another, and ToolkitKeys then drives them from the
 * keyboard. A finish travels from the Return key through the event trigger to a listener, which
 * tells both the car and the camera; a later Return can start the run again.
 */
#include "game/content/toolkit_scene.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/world_text.h"
#include "game/camera/camera_constraint.h"
#include "game/camera/chase_cam.h"
#include "game/content/car_models.h"
#include "game/ui/debug_overlay.h"
#include "game/utility/color_controller.h"
#include "game/utility/color_palette.h"
#include "game/utility/move_controller.h"
#include "game/utility/simple_motion.h"
#include "game/utility/triangulator.h"

namespace game::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Makes a new material on each call, so objects painted here do not share one and can be
// recoloured separately.
engine::MaterialRef Paint(const char* name, Color color) { return std::make_shared<engine::Material>(name, color); }

// `position` is relative to `parent`. The renderer is returned so that the caller can reach the
// new object through it and add motion.
engine::MeshRenderer& Solid(GameObject& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                            engine::MaterialRef material, Vec3 position) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterials({std::move(material)});
    return renderer;
}

// Return finishes and starts over; Space shakes. The finish goes through the designer-bound trigger.
class ToolkitKeys : public engine::Behaviour {
public:
    engine::Ref<Vorn::Utility::VornEventTrigger> finish;
    engine::Ref<MoveController> mover;
    engine::Ref<ChaseCam> chase;
    // Where a restart puts the anchor, relative to its parent. It has to match the place the
    // anchor was built at, or the camera would come back to a different view.
    engine::Vec3 anchorHome{0.0f};
    engine::Ref<engine::Transform> anchor;

protected:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            // The references are looked up at each key press and tested, so a missing camera,
            // trigger or anchor only drops its own part of the action.
            if (ChaseCam* camera = chase.Get()) camera->Shake();
        }
        if (!engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
        MoveController* car = mover.Get();
        if (!car) return;
        // One key does both jobs, chosen by the car's own `startGame`: while it is set, Return
        // raises the finish; otherwise it starts a new run.
        if (car->startGame) {
            if (auto* trigger = finish.Get()) trigger->Raise();
        } else {
            // Cleared before StartGame, so that the new run does not begin with the last finish
            // still marked.
            car->finalActionStart = false;
            car->StartGame(nullptr);
            if (engine::Transform* home = anchor.Get()) home->SetLocalPosition(anchorHome);
        }
    }
};

// Gives 2 * points corners, alternating between the outer and inner radius and starting at the
// top. Star(5, 3.0, 1.3) makes ten corners 36 degrees apart: the first is (0, 3), the second about
// (0.76, 1.05).
std::vector<engine::Vec2> Star(int points, float outer, float inner) {
    std::vector<engine::Vec2> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float radius = i % 2 == 0 ? outer : inner;
        outline.emplace_back(std::sin(angle) * radius, std::cos(angle) * radius);
    }
    return outline;
}

// The scene and the caller get the same material, which is how the colour cycle can later repaint
// the sky that is being drawn.
engine::MaterialRef BuildSky(engine::Scene& scene) {
    auto sky = Paint("ToolkitSky", Color(0.35f, 0.6f, 0.95f, 1.0f));
    sky->shading = engine::ShadingModel::Sky;
    sky->SetColor("_TopColor", Color(0.35f, 0.6f, 0.95f, 1.0f));
    sky->SetColor("_BottomColor", Color(0.95f, 0.85f, 0.7f, 1.0f));
    scene.skybox = sky;
    return sky;
}

void BuildColourCycle(GameObject& root, const engine::MaterialRef& sky) {
    GameObject& cycle = root.CreateChild("SkyCycle");
    // Switched off while the controller is added and filled in, so that it does not start work
    // without its palette and material. The fields must be set before the object is activated
    // again.
    cycle.SetActive(false);
    auto& controller = cycle.AddComponent<ColorController>();
    controller.colorPalette = &engine::Assets::Load<ColorPalette>("managers/SkyPalette");
    controller.backgroundMat = sky;
    controller.bgTransitionSpeed = 0.4f;
    controller.delta = 0.01f;
    cycle.SetActive(true);
}

}  // namespace

// The order matters in places: the sky comes before the cycle that recolours it, the main camera
// before the label, and the car, camera and anchor before the trigger and keys that refer to them.
void BuildToolkitScene(engine::Scene& scene) {
    GameObject& root = scene.CreateGameObject("Toolkit");
    const engine::MaterialRef sky = BuildSky(scene);
    GameObject& sun = root.CreateChild("Sun");
    sun.transform().SetRotation(engine::Quaternion::Euler(50.0f, 30.0f, 0.0f));
    auto& lighting = sun.AddComponent<engine::SceneLighting>();
    lighting.ambientSky = Color(0.55f, 0.65f, 0.85f, 1.0f);
    // The same colour as the sky's starting `_BottomColor`, so that distant ground fades towards
    // the horizon; change the two together.
    lighting.fogColor = Color(0.95f, 0.85f, 0.7f, 1.0f);
    BuildColourCycle(root, sky);

    // The box is 0.2 thick and centred at -0.1, which puts the ground's surface at y = 0. The
    // stage's surface lies at 0.025, just above it, so the two do not flicker through each other.
    Solid(root, "Ground", engine::BoxMesh(Vec3(60.0f, 0.2f, 60.0f)), Paint("ToolkitGround", Color(0.45f, 0.7f, 0.35f, 1.0f)),
          Vec3(0.0f, -0.1f, 10.0f));
    Solid(root, "Stage", engine::BoxMesh(Vec3(7.0f, 0.05f, 14.0f)), Paint("ToolkitStage", Color(0.3f, 0.3f, 0.33f, 1.0f)),
          Vec3(0.0f, 0.0f, 2.0f));

    // Before the label that turns with it: the label looks for the main camera as it is enabled.
    const Vec3 anchorHome(0.0f, 6.5f, -17.0f);
    GameObject& eye = root.CreateChild("MainCamera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.transform().SetPosition(anchorHome);
    eye.AddComponent<engine::Camera>().fieldOfView = 60.0f;
    auto& chase = eye.AddComponent<ChaseCam>();
    chase.shakeAmount = 0.15f;

    // The car slides within its band about its rig's origin.
    GameObject& rig = root.CreateChild("CarRig");
    GameObject& car = rig.CreateChild("Car");
    auto& mover = car.AddComponent<MoveController>();
    BuildCar(car, CarLook::Player());
    // A child of the rig and not of the car, so the car's sliding does not carry the camera's
    // target along. The rig stays at its default place, so this local position matches the
    // camera's starting one.
    GameObject& anchor = rig.CreateChild("CameraAnchor");
    anchor.transform().SetLocalPosition(anchorHome);
    chase.moveTo.emplace_back(&anchor.transform());
    chase.lookAt = &car.transform();

    GameObject& label = car.CreateChild("Label");
    label.transform().SetLocalPosition(Vec3(0.0f, 2.6f, 0.0f));
    label.AddComponent<CameraConstraint>();
    auto& text = label.AddComponent<engine::WorldText>();
    text.SetText("drag to slide\nReturn: finish");
    text.characterSize = 0.07f;
    text.fontSize = 48;

    // A star cut into triangles by the triangulator, standing behind the stage.
    GameObject& star = root.CreateChild("Star");
    star.transform().SetLocalPositionAndRotation(Vec3(0.0f, 4.0f, 14.0f), engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto& outline = star.AddComponent<Vorn::Utility::Triangulator::PointGizmoHandler>();
    outline.vertices = Star(5, 3.0f, 1.3f);
    auto starPaint = Paint("ToolkitStar", Color(1.0f, 0.8f, 0.15f, 1.0f));
    // Drawn from both sides, so the star shows whichever way its triangles are wound and its half
    // turn leaves it facing.
    starPaint->doubleSided = true;
    outline.SetMaterial(starPaint);
    auto& tester = star.AddComponent<Vorn::Utility::Triangulator::PolygonTester>();
    // The tester needs its handler, and the handler its outline and material, before DoTriangulate
    // is called.
    tester.handler = &outline;
    tester.DoTriangulate();
    star.AddComponent<Vorn::Utility::SimpleRotator>().rotationSpeed = Vec3(0.0f, 0.0f, 20.0f);

    // Props: a cube spinning, a post swinging, a ball bobbing.
    auto& cube = Solid(root, "Spinner", engine::BoxMesh(Vec3(1.2f)), Paint("ToolkitCube", Color(0.9f, 0.3f, 0.3f, 1.0f)),
                       Vec3(-6.0f, 1.2f, 6.0f));
    cube.gameObject().AddComponent<Vorn::Utility::SimpleRotator>().rotationSpeed = Vec3(30.0f, 60.0f, 0.0f);
    auto& post = Solid(root, "Swinger", engine::BoxMesh(Vec3(0.3f, 2.5f, 0.3f)), Paint("ToolkitPost", Color(0.95f, 0.95f, 0.95f, 1.0f)),
                       Vec3(6.0f, 1.3f, 6.0f));
    auto& swing = post.gameObject().AddComponent<RotateAnimation>();
    swing.speed = 0.5f;
    swing.from = Vec3(0.0f, 0.0f, -20.0f);
    swing.to = Vec3(0.0f, 0.0f, 20.0f);
    swing.ease = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    auto& ball = Solid(root, "Bobber", engine::SphereMesh(0.7f), Paint("ToolkitBall", Color(0.3f, 0.5f, 0.95f, 1.0f)),
                       Vec3(-6.0f, 1.0f, 11.0f));
    auto& bob = ball.gameObject().AddComponent<SineMoveAnimation>();
    bob.speed = 0.8f;
    // Matches the position given to Solid above, so the ball does not jump when the motion takes
    // over; it then rises 1.5 units at most between these end points.
    bob.startPos = Vec3(-6.0f, 1.0f, 11.0f);
    bob.endPos = Vec3(-6.0f, 2.5f, 11.0f);
    bob.ease = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    GameObject& finishObject = root.CreateChild("FinishTrigger");
    auto& finish = finishObject.AddComponent<Vorn::Utility::VornEventTrigger>();
    engine::Ref<MoveController> moverRef(&mover);
    engine::Ref<ChaseCam> chaseRef(&chase);
    // The listener holds references that it tests on each call, not bare pointers, so it can still
    // run when the car or the camera is gone.
    finish.myEvent.AddListener(
        [moverRef, chaseRef] {
            if (MoveController* m = moverRef.Get()) m->FinishStart(nullptr);
            if (ChaseCam* c = chaseRef.Get()) c->Finish();
        },
        &finishObject);
    // Sits on the root and gets the same `anchorHome` that placed the camera and its anchor, which
    // keeps the restart in line with the opening view.
    auto& keys = root.AddComponent<ToolkitKeys>();
    keys.finish = &finish;
    keys.mover = &mover;
    keys.chase = &chase;
    keys.anchor = &anchor.transform();
    keys.anchorHome = anchorHome;

    Vorn::Utility::Debugger::DebugOverlay::Build(scene, true);
}

}  // namespace game::content
