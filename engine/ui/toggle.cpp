/*
 * Keeps an on/off state and mirrors it in the alpha of the mark's renderer colour; clicks and both
 * setters meet in Set, which ignores a value that is already in place.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowState();
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    isOn_ = value;
    // The mark is updated before listeners run, so they find the new state and picture in place.
    ShowState();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (Graphic* mark = graphic_.Get()) {
        Color c = mark->rendererColor();
        c.a = isOn_ ? 1.0f : 0.0f;
        mark->SetRendererColor(c);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndInteractable()) return;
    Set(!isOn_, true);
}

}  // namespace engine
