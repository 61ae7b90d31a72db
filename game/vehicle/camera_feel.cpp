/*
 * Turns two player events and the car's own collisions into calls on the level's CameraMaster:
 * speed into noise amplitude, a rise of the NOS fill into a short field-of-view pulse, a side-on
 * contact into a kick. The events arrive only after Initialize has registered for them. The
 * director is looked up afresh at each use, and without one the effect is skipped.
 */
#include "game/vehicle/camera_feel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/sched/easing.h"
#include "game/camera/camera_master.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

namespace {

CameraMaster* Director() {
    GameClassesReferences* level = GameClassesReferences::Instance.Get();
    return level ? level->CameraMaster.Get() : nullptr;
}

float Value(Vorn::Managers::Events::EventArgs* args, const char* event) {
    auto* value = dynamic_cast<Vorn::Managers::Events::FloatArgs*>(args);
    if (!value) throw engine::NullReferenceError(std::string(event) + " came without a FloatArgs");
    return value->value;
}

}  // namespace

void CameraFeel::Initialize() {
    using Vorn::Managers::Events::EventManager;
    EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    events.Register(EventTypes::PlayerSpeed, EventManager::SimpleCallback(this, &CameraFeel::OnPlayerSpeed), true);
    events.Register(EventTypes::PlayerNosValue, EventManager::SimpleCallback(this, &CameraFeel::OnNosValue), true);
    lastNos_ = 0.0f;
}

void CameraFeel::OnPlayerSpeed(EventArgs* args) {
    float speed = Value(args, "PlayerSpeed");
    // With a body on the same object the event's value gives way to the horizontal speed: a
    // velocity of (3, 5, 4) counts as 5. The payload is checked first either way.
    if (const engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        const engine::Vec3 v = body->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    }
    if (speed < kStandingSpeed) speed = 0.0f;
    if (CameraMaster* camera = Director()) camera->SetSpeedNoiseAmplitude(speed);
}

void CameraFeel::OnNosValue(EventArgs* args) {
    const float fill = Value(args, "PlayerNosValue");
    // The fill falls while NOS burns and rises only when a canister is picked up.
    const bool pickedUp = fill > lastNos_;
    // Stored before the early returns, so that a burn lowers the mark and the next pickup still
    // reads as a rise: 0.4 after 0.3 pulses, 0.3 after 0.4 does not.
    lastNos_ = fill;
    if (!pickedUp) return;
    CameraMaster* camera = Director();
    if (!camera || camera->fovs.size() <= static_cast<size_t>(Game::CameraFovs::BoostFov)) return;
    // The fall starts from a later callback, so it holds a Ref and looks the camera up again then.
    engine::Ref<CameraMaster> director(camera);
    const float out = boostOutSeconds;
    camera->SetFov(Game::CameraFovs::BoostFov, 1.0f, boostInSeconds, engine::Ease::OutQuad, [director, out] {
        if (CameraMaster* live = director.Get())
            live->SetFov(Game::CameraFovs::BoostFov, 0.0f, out, engine::Ease::InOutSine);
    });
}

float CameraFeel::HitStrength(const engine::Collision& collision) const {
    float closing = 0.0f;
    for (const engine::ContactPoint& contact : collision.contacts) {
        if (std::abs(contact.normal.y) > kMaxHitNormalUp) continue;
        // The normal points from the other collider toward this car: closing speeds are along it.
        const engine::Vec3& v = collision.relativeVelocity;
        const float along = v.x * contact.normal.x + v.y * contact.normal.y + v.z * contact.normal.z;
        closing = std::max(closing, std::abs(along));
    }
    if (!(closing >= minHitSpeed)) return 0.0f;
    // With the default speeds, closing at 7 gives 0.5, and 14 or more gives 1.
    return engine::Mathf::Clamp01(closing / fullHitSpeed);
}

void CameraFeel::OnCollisionEnter(const engine::Collision& collision) {
    const float strength = HitStrength(collision);
    if (strength <= 0.0f) return;
    if (CameraMaster* camera = Director()) camera->Kick(strength);
}
