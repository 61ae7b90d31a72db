#pragma once
// VornToggle: the framework's sliding on/off switch. A release of a press on it flips the state, swaps
// the knob's sprite, slides the knob on unscaled time (it works in the pause menu) and tells the
// callback; Setup shows a state without telling anybody.
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites/sprite.h"

class VornToggle : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    using ValueChanged = std::function<void(bool)>;

    bool value = false;
    engine::Ref<engine::Image> icon;
    engine::SpritePtr activeSprite;
    engine::SpritePtr passiveSprite;
    engine::Vec2 disablePosition{0.0f};
    engine::Vec2 enabledPosition{0.0f};
    float transitionDuration = 0.4f;
    engine::Ease ease = engine::Ease::InOutBack;
    ValueChanged onValueChanged;
    engine::Tween transition;

    void Setup(bool isEnabled, ValueChanged onValueChanged);
    void MoveKnob(engine::Vec2 position);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void ShowSprite();
};
