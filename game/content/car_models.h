#pragma once
// The visual models of the cars: a small arcade body on four wheels (or a bike on two) with a rider
// who leans into the steering and crouches while the NOS burns. Built from primitive meshes; the car's
// physics (rigid body, collider) belong to whoever places the model.
//
// The model's origin lies on the road under the middle of the car, facing +Z. The hierarchy:
//
//     CarModel
//       Body                      the shell (and its trim)
//       WheelFL WheelFR WheelRL WheelRR   (bike: WheelFront WheelRear) spin about their local X
//       RiderSeat                 parent animator: "Ride" and crouched "Nos" poses
//         Rider                   rider animator: leans by "RiderBlend", -1 left .. 1 right
//           RiderBody             the rider's renderer: one mesh, sub-mesh and slot 0 the suit, 1 the helmet
//
// The shell is one renderer with a sub-mesh per paint (body, trim, glass); each wheel one renderer (tyre,
// hub). Meshes and all paints but the glowing body are shared between cars, so that a field draws in few
// batches. A glowing car (the player's) has a light rim around its body and a touch of emission.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace game::content {

struct CarLook {
    engine::Color body{0.86f, 0.12f, 0.10f, 1.0f};
    engine::Color trim{0.10f, 0.10f, 0.12f, 1.0f};  // bumpers, spoiler, seat
    engine::Color glass{0.55f, 0.75f, 0.90f, 1.0f};
    engine::Color tyre{0.07f, 0.07f, 0.08f, 1.0f};
    engine::Color hub{0.78f, 0.78f, 0.80f, 1.0f};
    engine::Color riderBody{0.95f, 0.80f, 0.10f, 1.0f};
    engine::Color riderHead{0.15f, 0.15f, 0.18f, 1.0f};  // the helmet
    bool bike = false;                                   // two wheels in line instead of four
    bool glow = false;                                   // a light rim and a glowing body: the player's
    int shape = 0;  // which of the three shells the model wears (0 sport or street bike, 1, 2)

    static CarLook Player();
    static CarLook Opponent();
};

struct CarModel {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> body;
    // Front first: FL, FR, RL, RR (bike: front, rear).
    std::vector<engine::Ref<engine::Transform>> wheels;
    engine::Ref<engine::MeshRenderer> rider;
    engine::Ref<engine::Animator> riderAnimator;   // float "RiderBlend"
    engine::Ref<engine::Animator> parentAnimator;  // triggers "NosBlend", "RideBlend"; float "RiderBlend"
};

// The number of shells a chassis comes in.
inline constexpr int kShellCount = 3;

// Builds the model as a new child "CarModel" of `parent`, in the look's shell (a shape outside
// 0..kShellCount-1 wears the first).
CarModel BuildCar(engine::GameObject& parent, const CarLook& look);

// Gives every body part below `carModel` (its shells, active or not) the shared paint of this colour.
void PaintBody(engine::GameObject& carModel, engine::Color color);

// Three interchangeable shells for the same chassis: the model's own body first, then the other shapes
// beside it, inactive. An opponent shows one of them at random.
std::vector<engine::Ref<engine::GameObject>> BuildAlternativeModels(const CarModel& model,
                                                                    const CarLook& look);

}  // namespace game::content
