#include "game/race/nos_tutorial_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/utility/time_manager.h"

namespace {

Vorn::Managers::Events::EventManager& Bus() { return Vorn::Managers::MainManager::Instance()->EventManager(); }

}  // namespace

void NosTutorialController::Initialize() {
    Bus().Register(EventTypes::PlayerDoubleTap,
                   Vorn::Managers::Events::EventManager::SimpleCallback(this, &NosTutorialController::PlayerDoubleTap),
                   true);
}

void NosTutorialController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() == "Player") PlayerContact();
}

void NosTutorialController::PlayerContact() {
    if (contact) return;
    contact = true;
    TimeManager::SetTime(0.1f, 0.3f, engine::Ease::OutSine);
    Bus().InvokeEvent(EventTypes::NosTutorialOpen, nullptr);
}

void NosTutorialController::CompletedTutorial() {
    if (!contact || completed) return;
    completed = true;
    TimeManager::SetTime(1.0f, 0.5f, engine::Ease::InSine);
    Bus().InvokeEvent(EventTypes::NosTutorialClose, nullptr);
}
