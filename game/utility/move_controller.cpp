/*
 * Turns finger drags into a target x position and eases the object toward it each frame. Update
 * collects the fingers and their scaled delta, and Move applies them. Start or StartGame opens
 * this phase; FinishStart ends it, after which Update eases the object to its local origin
 * instead.
 */
#include "game/utility/move_controller.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"

namespace {

bool OverUserInterface(engine::Vec2 point) {
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject(point);
}

}  // namespace

void MoveController::Awake() {
    fingers.reserve(engine::TouchGestures::kMaxFingers);
    gestures_ = &engine::TouchGestures::Current();
    // A test that is already installed is kept.
    if (!gestures_->hasOverGuiTest()) gestures_->SetOverGuiTest(&OverUserInterface);
}

void MoveController::Start() { startGame = true; }

void MoveController::StartGame(Vorn::Managers::Events::EventArgs*) { startGame = true; }

void MoveController::FinishStart(Vorn::Managers::Events::EventArgs*) {
    // Must be cleared, because Update checks startGame first and would never reach the final
    // glide.
    startGame = false;
    finalActionStart = true;
}

void MoveController::Update() {
    if (startGame) {
        Use.GetFingers(*gestures_, fingers);
        screenDelta = engine::TouchGestures::GetScaledDelta(fingers);
        Move();
    } else if (finalActionStart) {
        engine::Transform& own = transform();
        const float k = std::clamp(engine::Time::deltaTime() * 4.0f, 0.0f, 1.0f);
        own.SetLocalPosition(own.localPosition() + (engine::Vec3(0.0f) - own.localPosition()) * k);
    }
}

void MoveController::Move() {
    // At the default sensivity of 11, a delta of 100 moves the target by 100 * 1.1 / 100 = 1.1
    // units.
    const float a = screenDelta.x * (sensivity / 10.0f) / 100.0f;
    targetPosition += engine::Vec3(1.0f, 0.0f, 0.0f) * a;
    clampedX = std::clamp(targetPosition.x, -kBand, kBand);
    // Written back so that dragging past the band does not pile up; a drag the other way takes
    // effect at once.
    targetPosition.x = clampedX;
    engine::Transform& own = transform();
    // A 0.02 s frame covers 0.15 of the remaining way. The clamp keeps frames longer than about
    // 0.133 s from overshooting.
    const float k = std::clamp(engine::Time::deltaTime() * 7.5f, 0.0f, 1.0f);
    own.SetLocalPosition(own.localPosition() + (targetPosition - own.localPosition()) * k);
}

void MoveController::LookTarget(engine::Transform& targetTransform, const engine::Vec3& lookPosition) {
    const engine::Vec3 direction = lookPosition - targetTransform.position();
    if (glm::dot(direction, direction) < 1e-12f) return;  // looking at itself has no direction
    const engine::Quat look = engine::Quaternion::LookRotation(direction);
    const float k = std::clamp(engine::Time::deltaTime() * 2.5f, 0.0f, 1.0f);
    targetTransform.SetRotation(
        glm::normalize(engine::Quaternion::Lerp(targetTransform.rotation(), look, k)));
}
