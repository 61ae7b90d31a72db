#include "game/input/steering_joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/application.h"
#include "engine/core/lifecycle.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_raycast.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/input/input_control.h"

namespace {
// Space and the right trigger hold the throttle like a finger; the trigger counts past half way.
constexpr float kTriggerHeld = 0.5f;

// The grid FreePointInSafeArea tries: cells across and up the safe area, a point at each cell's centre.
constexpr int kFreePointGrid = 9;

bool Inside(const engine::ScreenRect& r, engine::Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool HoldKeysDown() {
    return engine::Input::GetKey(engine::KeyCode::Space) ||
           engine::Input::gamepad().rightTrigger() > kTriggerHeld;
}
}  // namespace

void SteeringJoystick::Awake() {
    FloatingJoystick::Awake();
    SetPressFilter(&SteeringJoystick::IsFreeScreen);
}

void SteeringJoystick::Initialize() {
    using Vorn::Managers::Events::EventManager;
    Vorn::Managers::MainManager::Instance()->EventManager().Register(
        EventTypes::LevelLoaded, EventManager::SimpleCallback(this, &SteeringJoystick::LevelLoaded), false);
    FitRadiusToCanvas();
}

void SteeringJoystick::LevelLoaded(Vorn::Managers::Events::EventArgs*) {
    Reset();
    ArmFirstPress();
    FitRadiusToCanvas();
}

bool SteeringJoystick::IsFreeScreen(engine::Vec2 screenPoint) {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::RaycastResult hit;
    if (!events || !events->Raycast(screenPoint, hit)) return true;
    return hit.gameObject->GetComponent<Vorn::InputSystem::InputControl>() != nullptr;
}

std::optional<engine::Vec2> SteeringJoystick::FreePointInSafeArea(
    std::optional<engine::Vec2> preferred) const {
    const engine::ScreenRect safe = engine::Screen::safeArea();
    const engine::ScreenRect area = inputArea();
    const engine::Vec2 centre =
        preferred.value_or(engine::Vec2(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f));
    auto pressable = [&](engine::Vec2 p) { return Inside(area, p) && IsFreeScreen(p); };
    if (Inside(safe, centre) && pressable(centre)) return centre;
    std::optional<engine::Vec2> best;
    float bestDistance = 0.0f;
    for (int row = 0; row < kFreePointGrid; ++row) {
        for (int column = 0; column < kFreePointGrid; ++column) {
            const engine::Vec2 p(safe.x + safe.width * (float(column) + 0.5f) / float(kFreePointGrid),
                                 safe.y + safe.height * (float(row) + 0.5f) / float(kFreePointGrid));
            const float distance = glm::length(p - centre);
            if ((!best || distance < bestDistance) && pressable(p)) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void SteeringJoystick::OnEnable() {
    FloatingJoystick::OnEnable();
    keysHeld_ = HoldKeysDown();
    if (engine::Application* app = engine::Application::Current()) {
        // After the base's own reading of the same frame, so a finger's press is already counted.
        keysConnection_ = app->System<engine::InputSystem>().onApplied.Connect(
            [this] { engine::Lifecycle::Invoke(*this, "ReadHoldKeys", [this] { ReadHoldKeys(); }); });
    }
}

void SteeringJoystick::OnDisable() {
    if (keysConnection_ != 0) {
        if (engine::Application* app = engine::Application::Current()) {
            if (auto* system = app->FindSystem<engine::InputSystem>())
                system->onApplied.Disconnect(keysConnection_);
        }
        keysConnection_ = 0;
    }
    FloatingJoystick::OnDisable();
}

void SteeringJoystick::ReadHoldKeys() {
    const bool held = HoldKeysDown();
    const bool wentDown = held && !keysHeld_;
    keysHeld_ = held;
    // A key has no place on the screen: it counts as a press where a finger could start the race in the
    // safe area, so a panel that covers the screen (loading, results, settings) keeps the race from
    // starting under it, while a button that a small safe area puts on the screen's centre does not.
    if (!wentDown || !firstPressArmed()) return;
    if (const std::optional<engine::Vec2> free = FreePointInSafeArea()) TakeFirstPress(*free);
}

void SteeringJoystick::LateUpdate() {
    const bool shown = isPressed();
    if (engine::GameObject* base = baseGraphic.Get()) {
        if (base->activeSelf() != shown) base->SetActive(shown);
        if (shown) base->transform().SetPosition(engine::Vec3(basePosition(), 0.0f));
    }
    if (shown) {
        if (engine::Transform* knob = knobGraphic.Get())
            knob->SetPosition(engine::Vec3(knobPosition(), 0.0f));
    }
}

void SteeringJoystick::FitRadiusToCanvas() {
    if (canvasHandleRadius <= 0.0f) return;
    const engine::RectTransform* rect = engine::RectTransform::Find(gameObject());
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    SetHandleRadius(canvasHandleRadius * (canvas ? canvas->scaleFactor() : 1.0f));
}
