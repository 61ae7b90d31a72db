#include "app/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_raycast.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/input/steering_joystick.h"
#include "game/input/input_control.h"
#include "game/race/driver_info.h"
#include "game/race/level_info.h"
#include "game/race/nos_collectable.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_move_controller.h"
#include "game/race/player_speed_controller.h"
#include "game/ui/menu_manager.h"

namespace app {

namespace {

// How long the driver looks at a fresh level before the first press, as a player would.
constexpr float kSettleSeconds = 0.4f;
// Opponents closer ahead than this (track units) are passed on the side with more room.
constexpr float kPassLookAhead = 28.0f;
constexpr float kPassWidth = 4.5f;
constexpr float kPassOffset = 6.0f;
constexpr float kCanisterLookAhead = 150.0f;
// A car this close ahead (track units) is alongside: the driver keeps to its side of it.
constexpr float kAlongside = 5.0f;
// Share of the way to a new line taken each frame: lines change smoothly, not at a jump.
constexpr float kLineEase = 0.05f;
// The steering law: sideways speed wanted per unit off the line, its limit, the sideways speed a full
// tilt holds at racing speed, and how hard a missing sideways speed is corrected.
constexpr float kApproachRate = 1.5f;
constexpr float kMaxSideSpeed = 10.0f;
constexpr float kSideSpeedPerTilt = 10.0f;
constexpr float kSpeedGain = 0.15f;
// A thumb does not jump from side to side between two frames: the share of a new value taken per frame.
constexpr float kThumbEase = 0.5f;
// Real seconds between two double taps: the game needs a moment to show what the last one did.
constexpr float kTapCooldown = 1.5f;
// Names of the buttons that move the game on after a race, in the order they are looked for.
constexpr std::array<const char*, 2> kProceedButtons{"NextButton", "PlayButton"};

float Lateral(const engine::Vec3& position, const engine::SplineSample& sample) {
    return glm::dot(position - sample.position, sample.right);
}

}  // namespace

Autopilot::Autopilot(AutopilotMode mode) : mode_(mode) {}

float Autopilot::SteerToward(float lateral, float lateralSpeed, float target) {
    // Head for the line at a sideways speed that shrinks as the line comes near, and ask of the joystick
    // what holds that speed: the push it gives at full tilt, plus a correction for the speed missing.
    const float wanted = std::clamp((target - lateral) * kApproachRate, -kMaxSideSpeed, kMaxSideSpeed);
    return std::clamp(wanted / kSideSpeedPerTilt + (wanted - lateralSpeed) * kSpeedGain, -1.0f, 1.0f);
}

engine::Vec2 Autopilot::Anchor() const {
    // Low in the middle of the screen: the thumb's place, clear of every button of the race display. In a
    // small safe area a button may lie there; a finger then goes where the steering still takes it.
    const engine::ScreenRect safe = engine::Screen::safeArea();
    const engine::Vec2 thumb(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.22f);
    Vorn::Managers::MenuManager* menu = Vorn::Managers::MainManager::Instance()->MenuManager();
    const auto* steering = menu ? dynamic_cast<const SteeringJoystick*>(menu->SteeringJoystick.Get()) : nullptr;
    if (steering) {
        if (const std::optional<engine::Vec2> free = steering->FreePointInSafeArea(thumb)) return *free;
    }
    return thumb;
}

void Autopilot::Press(engine::Vec2 at) {
    input_.PointerDown(at);
    finger_ = Finger::Down;
}

void Autopilot::Release() {
    if (finger_ == Finger::Down) input_.PointerUp();
    finger_ = Finger::Up;
}

void Autopilot::MoveTo(engine::Vec2 at) {
    if (finger_ == Finger::Down) input_.PointerMove(at);
}

void Autopilot::Tick() {
    GameClassesReferences* level = GameClassesReferences::Instance.Get();
    if (level && level_.Get() != level) {
        level_ = level;
        phase_ = Phase::Waiting;
        levelSeenAt_ = engine::Time::unscaledTime();
        opponents_.clear();
        Release();
    }
    switch (phase_) {
        case Phase::Waiting:
            // A player waits for the loading screen to go before touching the road.
            if (level && engine::Time::unscaledTime() - levelSeenAt_ >= kSettleSeconds && ScreenIsFree()) {
                StartLevel(*level);
            }
            break;
        case Phase::Racing:
            if (level) Race(*level);
            break;
        case Phase::Finished:
            TapButtons();
            break;
    }
}

bool Autopilot::ScreenIsFree() const {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::RaycastResult hit;
    if (!events || !events->Raycast(Anchor(), hit) || !hit.gameObject) return true;
    return hit.gameObject->GetComponent<Vorn::InputSystem::InputControl>() != nullptr;
}

void Autopilot::StartLevel(GameClassesReferences& level) {
    trackLength_ = std::max(1.0, level.TrackSpline.Checked().CalculateLength());
    const DriverInfo* player = level.PlayerComponentInfos.Checked().PlayerDriverInfo.Get();
    for (DriverInfo* driver : engine::FindObjectsOfType<DriverInfo>()) {
        if (driver != player) opponents_.emplace_back(driver);
    }
    canisters_.clear();
    const engine::SplineComputer& track = level.TrackSpline.Checked();
    for (Vellox::NosCollectable* canister : engine::FindObjectsOfType<Vellox::NosCollectable>()) {
        const engine::SplineSample at = track.Project(canister->transform().position());
        canisters_.push_back({canister, at.percent, Lateral(canister->transform().position(), at)});
    }
    line_ = 0.0f;
    passSide_ = 0.0f;
    steer_ = 0.0f;
    tapSteps_ = 0;
    // The first press on the joystick's area starts the race, and holding it is the throttle.
    Press(Anchor());
    phase_ = Phase::Racing;
}

void Autopilot::Race(GameClassesReferences& level) {
    PlayerComponentInfos& infos = level.PlayerComponentInfos.Checked();
    PlayerMoveController& move = infos.PlayerMoveController.Checked();
    if (!move.GameActive()) {
        Release();
        phase_ = Phase::Finished;
        nextButtonTry_ = engine::Time::unscaledTime();
        return;
    }
    // A double tap: up, down, up, down on consecutive frames, ending held.
    if (tapSteps_ > 0) {
        if (finger_ == Finger::Down) {
            Release();
        } else {
            Press(Anchor());
        }
        --tapSteps_;
        return;
    }
    if (finger_ == Finger::Up) Press(Anchor());
    if (mode_ == AutopilotMode::Careless) return;

    if (WantsNos(level) && engine::Time::unscaledTime() >= nextTapAllowed_) {
        nextTapAllowed_ = engine::Time::unscaledTime() + kTapCooldown;
        tapSteps_ = 3;
        Release();
        return;
    }

    const DriverInfo& player = infos.PlayerDriverInfo.Checked();
    if (!player.SplineInfos) return;
    const engine::Rigidbody& body = infos.PlayerRigidbody.Checked();
    const float roadWidth = level.LevelInfo ? level.LevelInfo->RoadWidths : 10.0f;
    const float lateral = Lateral(body.position(), *player.SplineInfos);
    const float target = PickLine(player, lateral, roadWidth);
    const float lateralSpeed = glm::dot(body.velocity(), player.SplineInfos->right);
    steer_ += (SteerToward(lateral, lateralSpeed, target) - steer_) * kThumbEase;
    const float value = steer_;

    auto* menu = Vorn::Managers::MainManager::Instance()->MenuManager();
    const engine::FloatingJoystick* joystick = menu ? menu->SteeringJoystick.Get() : nullptr;
    const float radius = joystick ? joystick->handleRadius() : 100.0f;
    const engine::Vec2 base = joystick && joystick->isPressed() ? joystick->basePosition() : Anchor();
    MoveTo(base + engine::Vec2(value * radius, 0.0f));
}

float Autopilot::PickLine(const DriverInfo& player, float lateral, float roadWidth) {
    const float limit = std::max(0.0f, roadWidth - 4.0f);
    const double here = player.SplineInfos->percent;
    float goal = 0.0f;
    // A canister ahead is worth the detour, whoever is in the way.
    bool forCanister = false;
    for (const Canister& canister : canisters_) {
        const Vellox::NosCollectable* pickup = canister.pickup.Get();
        const float ahead = static_cast<float>((canister.percent - here) * trackLength_);
        if (!pickup || !pickup->canCollect || ahead < 0.0f || ahead > kCanisterLookAhead) continue;
        goal = canister.lateral;
        forCanister = true;
        break;
    }
    // Otherwise the nearest car ahead on the line is passed, on the side first chosen while it lasts.
    const DriverInfo* blocker = nullptr;
    float blockerAcross = 0.0f;
    float nearest = kPassLookAhead;
    for (const engine::Ref<DriverInfo>& ref : opponents_) {
        const DriverInfo* other = ref.Get();
        if (forCanister || !other || !other->SplineInfos) continue;
        const float ahead = static_cast<float>((other->SplineInfos->percent - here) * trackLength_);
        if (ahead < -2.0f || ahead > nearest) continue;
        const float across = Lateral(other->transform().position(), *player.SplineInfos);
        if (std::abs(across - line_) > kPassWidth) continue;
        nearest = ahead;
        blocker = other;
        blockerAcross = across;
    }
    if (blocker) {
        // Pass on the side the car is on: choosing by the line could mean crossing the car to be passed.
        if (passSide_ == 0.0f) passSide_ = blockerAcross > lateral ? -1.0f : 1.0f;
        goal = blockerAcross + passSide_ * kPassOffset;
        if (std::abs(goal) > limit && nearest > kAlongside) {
            passSide_ = -passSide_;
            goal = blockerAcross + passSide_ * kPassOffset;
        }
    } else {
        passSide_ = 0.0f;
    }
    line_ += (std::clamp(goal, -limit, limit) - line_) * kLineEase;
    return line_;
}

bool Autopilot::WantsNos(GameClassesReferences& level) const {
    const PlayerSpeedController& speed = level.PlayerComponentInfos.Checked().PlayerSpeedController.Checked();
    // The NOS tutorial slows the game until a double tap; otherwise burn a reserve worth burning.
    if (engine::Time::timeScale() < 0.5f && engine::Time::timeScale() > 0.0f) return true;
    return !speed.usingNosNow() && speed.CurrentNos >= 30.0f;
}

void Autopilot::TapButtons() {
    const float now = engine::Time::unscaledTime();
    if (now < nextButtonTry_) return;
    nextButtonTry_ = now + 0.5f;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    for (const char* name : kProceedButtons) {
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() != name || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
            const engine::ScreenRect rect = engine::RectTransform::Of(button->gameObject()).GetScreenRect();
            const engine::Vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
            // Only a button that a finger would reach: nothing in front of it, not faded out.
            engine::RaycastResult hit;
            if (!events->Raycast(centre, hit) || !hit.gameObject) continue;
            engine::GameObject* top = hit.gameObject.Get();
            bool onButton = false;
            for (engine::GameObject* o = top; o; o = o->parent()) {
                if (o == &button->gameObject()) onButton = true;
            }
            if (!onButton) continue;
            input_.Tap(centre);
            return;
        }
    }
}

}  // namespace app
