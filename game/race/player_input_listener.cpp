/*
 * Compares the time of each press with the one before and sends PlayerDoubleTap when the gap is
 * under doubleTapCheckTime.
 */
#include "game/race/player_input_listener.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

void PlayerInputListener::Update() {
    if (engine::Input::GetHoldDown()) OnPointerDown();
}

void PlayerInputListener::OnPointerDown() {
    const float now = engine::Time::time();
    if (now - lastTime < doubleTapCheckTime) {
        Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    }
    // Stored after a double tap too, so three quick presses send the event twice.
    lastTime = now;
}
