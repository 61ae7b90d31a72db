/*
 * Keeps the pressed and interactable state of a control and shows it as a tint on a target
 * graphic. Pointer events and setters change the fields, then call RefreshVisualState, which
 * derives the state through currentState and picks the matching colour. Nothing is tinted while
 * the component is inactive or its transition is not ColorTint.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

void Selectable::Awake() {
    // A target assigned before Awake is kept.
    if (!target_) target_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshVisualState(); }

void Selectable::OnDisable() {
    pressed_ = false;
    // RefreshVisualState does nothing on a disabled component, so the tint is removed here
    // directly.
    if (Graphic* target = target_.Get(); target && transition_ == SelectionTransition::ColorTint) {
        target->SetRendererColor(Color::white());
    }
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Without this, a control made interactable again would come back looking pressed.
    if (!value) pressed_ = false;
    RefreshVisualState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::StateAt(gameObject()).interactable;
}

void Selectable::SetTransition(SelectionTransition transition) {
    transition_ = transition;
    // The refresh below skips this transition, so the last tint would otherwise stay on the
    // graphic.
    if (Graphic* target = target_.Get(); target && transition_ == SelectionTransition::None) {
        target->SetRendererColor(Color::white());
    }
    RefreshVisualState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshVisualState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target_ = graphic;
    RefreshVisualState();
}

SelectionState Selectable::currentState() const {
    // Disabled outranks a press that is still held.
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndInteractable()) return;
    pressed_ = true;
    RefreshVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Unlike the press, the release is taken even when the control is no longer interactable, so
    // pressed_ cannot stay set after it.
    if (eventData.button != PointerButton::Left) return;
    pressed_ = false;
    RefreshVisualState();
}

void Selectable::RefreshVisualState() {
    Graphic* target = target_.Get();
    if (!target || transition_ != SelectionTransition::ColorTint || !isActiveAndEnabled()) return;
    Color tint = colors_.normalColor;
    switch (currentState()) {
        case SelectionState::Normal: break;
        case SelectionState::Pressed: tint = colors_.pressedColor; break;
        case SelectionState::Disabled: tint = colors_.disabledColor; break;
    }
    target->SetRendererColor(tint * colors_.colorMultiplier);
}

}  // namespace engine
