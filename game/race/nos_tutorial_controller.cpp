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
    TimeManager::SetTime(kSlowScale, kSlowDownSeconds, engine::Ease::OutSine);
    slowMotionChange = TimeManager::Changes();
    holding = true;
    letGo = StartCoroutine(LetGoLater());
    Bus().InvokeEvent(EventTypes::NosTutorialOpen, nullptr);
}

void NosTutorialController::CompletedTutorial() {
    if (!contact || completed) return;
    completed = true;
    letGo.Stop();
    ReleaseSlowMotion();
    Bus().InvokeEvent(EventTypes::NosTutorialClose, nullptr);
}

engine::Coroutine NosTutorialController::LetGoLater() {
    // Real time: at a tenth of the speed, game time would stretch the wait tenfold.
    co_await engine::WaitForSecondsRealtime{kLetGoSeconds};
    ReleaseSlowMotion();
}

void NosTutorialController::ReleaseSlowMotion() {
    if (!holding) return;
    holding = false;
    // A pause of the settings panel, or the end of the race, has taken the time scale over since: it is
    // theirs to bring back, and speeding up now would run the game under an open settings panel.
    if (TimeManager::Changes() != slowMotionChange) return;
    TimeManager::SetTime(1.0f, kSpeedUpSeconds, engine::Ease::InSine);
}
