/*
 * Finds an opponent's driver and place label, and publishes place changes: opponents through their
 * own label, the player through the PlayerPlacement event.
 */
#include "game/race/driver_info.h"

#include "engine/core/game_object.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/core/main_manager.h"
#include "game/race/ai_car_canvas.h"
#include "game/race/ai_move_controller.h"

void DriverInfo::Initialize() {
    // The player's car leaves both references empty.
    if (Character == Characters::Player) return;
    AIMoveController = gameObject().GetComponent<::AIMoveController>();
    aICarCanvas = gameObject().GetComponentInChildren<AICarCanvas>();
}

void DriverInfo::SetPlacement(int32_t newValue, const std::string& newPlacementString) {
    // Only the number is compared, so a new text for an unchanged place is ignored.
    if (newValue == Placement) return;
    Placement = newValue;
    PlacementString = newPlacementString;
    if (Character != Characters::Player) {
        if (AICarCanvas* label = aICarCanvas.Get()) label->ChangeCarPlacementText(PlacementString);
        return;
    }
    // The arguments live on this stack frame, so a listener must copy the text to keep it.
    Vorn::Managers::Events::StringArgs args(PlacementString);
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerPlacement, &args);
}
