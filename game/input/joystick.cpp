/*
 * Turns touches on the input area into a direction value and moves the base and knob to match.
 * OnPointerDown fixes startPoint, OnDrag measures the finger against it and stores the result in
 * inputData, and OnPointerUp zeroes that value and hides the graphics. Screen pixels pass through
 * ScreenPosToCanvasPos first, so startPoint and handlerPoint share one coordinate system.
 * Initialize has to run before a press or a drag, since it fills the references and rectSize they
 * use.
 */
#include "game/input/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/sched/transform_tweens.h"
#include "engine/sched/tweens.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_tweens.h"
#include "game/events/event_runner.h"
#include "game/events/vector3_args.h"

namespace Vorn::InputSystem {

using Managers::Events::EventRunner;
using Managers::Events::Vector3Args;

namespace {
float Fraction(float position, int screenSize) {
    // A screen size of zero gives 0 instead of a division by zero; positions off the screen stick
    // to its edge.
    return screenSize > 0 ? std::clamp(position / float(screenSize), 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void Joystick::Initialize() {
    InputControl::Initialize();
    if (!showGraphics) background.Checked().SetAlpha(0.0f);
    if (isAnimated()) background.Checked().transform().SetLocalScale(engine::Vec3(0.0f));
    rectTransform = &engine::RectTransform::Of(gameObject());
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    if (!image)
        throw engine::NullReferenceError("the joystick '" + gameObject().name() + "' has no input image");
    inputArea = image;
    rectSize = rectTransform->rect().size();
}

void Joystick::SetInput(bool enabled) {
    inputArea.Checked().SetRaycastTarget(enabled);
    if (!enabled) SetJoystickVisibility(false);
}

void Joystick::SetJoystickVisibility(bool isVisible) {
    // With graphics off, Initialize has already made the base transparent, so there is nothing to
    // toggle and input still works.
    if (!showGraphics) return;
    engine::CanvasGroup& base = background.Checked();
    if (!animated) {
        base.gameObject().SetActive(isVisible);
        return;
    }
    // A quick release can arrive while the show sequence still runs; two sequences would write the
    // same alpha and scale.
    joystickSequence.Kill(false);
    const float target = isVisible ? 1.0f : 0.0f;
    engine::Tween scale = engine::DOScale(base.transform(), target, showDuration)
                              .SetEase(isVisible ? showEase : hideEase, overShoot);
    // Unscaled, so the joystick shows and hides while the game is slowed or paused.
    joystickSequence = engine::Tweens::Sequence()
                           .Append(engine::DOFade(base, target, showDuration))
                           .Join(scale)
                           .SetUpdate(true)
                           .SetLink(*this);
}

// Goes through the fraction of the screen, which assumes the area covers it: x = 320 on a 1280
// pixel screen is 0.25, or 480 in an area 1920 wide.
engine::Vec2 Joystick::ScreenPosToCanvasPos(engine::Vec2 screenPosition) const {
    const engine::Rect rect = rectTransform.Checked().rect();
    return {rect.width * Fraction(screenPosition.x, engine::Screen::width()),
            rect.height * Fraction(screenPosition.y, engine::Screen::height())};
}

void Joystick::UpdateBackgroundPosition() {
    // Shifts the origin from the area's corner to its middle: (480, 270) in a 1920 x 1080 area
    // becomes (-480, -270).
    backgroundPosition = startPoint - rectSize * 0.5f;
    background.Checked().transform().SetLocalPosition(engine::Vec3(backgroundPosition, 0.0f));
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
    startPoint = ScreenPosToCanvasPos(eventData.position);
    UpdateBackgroundPosition();
    handler.Checked().SetLocalPosition(engine::Vec3(0.0f));
    SetJoystickVisibility(true);
    Vector3Args args(inputData.x, inputData.y, 0.0f);
    EventRunner::HoldStart(&args);
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    handlerPoint = ScreenPosToCanvasPos(eventData.position);
    const engine::Vec2 unclamped = handlerPoint - startPoint;
    const float squared = glm::dot(unclamped, unclamped);
    engine::Vec2 offset = unclamped;
    // Shortens the offset to the rim but keeps its direction: with a range of 75, a drag of 100 to
    // the right gives 75 and an inputData.x of 1. If moveable, the centre then follows by the
    // other 25. handlerRange must not be zero, as inputData is divided by it.
    if (squared > handlerRange * handlerRange) offset = unclamped * (handlerRange / std::sqrt(squared));
    if (moveable && squared > handlerRange * handlerRange) {
        // The centre is dragged along so that the finger stays on the rim.
        startPoint = handlerPoint - offset;
        UpdateBackgroundPosition();
    }
    handler.Checked().SetLocalPosition(engine::Vec3(offset, 0.0f));
    inputData = offset / handlerRange;
    Vector3Args args(inputData.x, inputData.y, 0.0f);
    EventRunner::Stationary(&args);
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    SetJoystickVisibility(false);
    // The next press sends inputData with its HoldStart, so it has to be back at zero by then.
    inputData = engine::Vec2(0.0f);
    Vector3Args args(0.0f, 0.0f, 0.0f);
    EventRunner::HoldFinish(&args);
}

}  // namespace Vorn::InputSystem
