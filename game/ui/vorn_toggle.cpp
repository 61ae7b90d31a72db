/*
 * Keeps the state, the knob's sprite and the knob's place in step. Setup puts the knob in place at
 * once, while a release slides it there and then reports the new value.
 */
#include "game/ui/vorn_toggle.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

void VornToggle::Setup(bool isEnabled, ValueChanged callback) {
    value = isEnabled;
    ShowSprite();
    // Stops a running slide where it is; left alive, it would pull the knob away from the position
    // set next.
    transition.Kill(false);
    engine::RectTransform::Of(icon.Checked().gameObject())
        .SetAnchoredPosition(value ? enabledPosition : disablePosition);
    onValueChanged = std::move(callback);
}

void VornToggle::MoveKnob(engine::Vec2 position) {
    transition.Kill(false);
    transition = engine::DOAnchorPos(engine::RectTransform::Of(icon.Checked().gameObject()), position,
                                     transitionDuration)
                     .SetEase(ease)
                     .SetUpdate(true);
}

void VornToggle::OnPointerDown(engine::PointerEventData&) {}

void VornToggle::OnPointerUp(engine::PointerEventData&) {
    value = !value;
    ShowSprite();
    MoveKnob(value ? enabledPosition : disablePosition);
    // Called last, so the callback finds the switch already in its new state.
    if (onValueChanged) onValueChanged(value);
}

void VornToggle::ShowSprite() { icon.Checked().SetSprite(value ? activeSprite : passiveSprite); }
