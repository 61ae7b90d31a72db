/*
 * Turns a left click into an onClick call while the button is active and interactable.
 */
#include "engine/ui/button.h"

#include "engine/ui/pointer_event_data.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
