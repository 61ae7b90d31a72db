#pragma once
// Joystick: a virtual joystick on a screen-covering input area of the canvas. A press puts its centre
// under the finger, a drag moves the knob within handlerRange of it, and the three phases go out on the
// bus as OnHoldStart, OnStationary (the fast list) and OnHoldFinish with the knob's value in -1..1.
// Canvas positions are the input area's own units, measured from its lower left corner.
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/sched/easing.h"
#include "engine/sched/sequence.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/input/input_control.h"

namespace Vorn::InputSystem {

class Joystick : public InputControl,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    float handlerRange = 75.0f;
    engine::Ref<engine::CanvasGroup> background;
    engine::Ref<engine::Transform> handler;  // the knob, a child of the background
    bool moveable = false;
    bool showGraphics = true;
    bool animated = false;
    float showDuration = 2.0f;
    engine::Ease showEase = engine::Ease::OutBack;
    engine::Ease hideEase = engine::Ease::InBack;
    float overShoot = 1.70158f;
    engine::Vec2 startPoint{0.0f};
    engine::Vec2 inputData{0.0f};
    engine::Vec2 handlerPoint{0.0f};
    engine::Vec2 backgroundPosition{0.0f};
    engine::Vec2 rectSize{0.0f};
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> inputArea;
    engine::Sequence joystickSequence;

    bool isAnimated() const { return showGraphics && animated; }

    // Needs an Image on the control's own object: NullReferenceError otherwise.
    void Initialize() override;
    void SetInput(bool enabled) override;
    void SetJoystickVisibility(bool isVisible);
    engine::Vec2 ScreenPosToCanvasPos(engine::Vec2 screenPosition) const;
    void UpdateBackgroundPosition();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace Vorn::InputSystem
