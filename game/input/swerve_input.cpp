/*
 * Reports a finger's movement as scaled steps rather than as a distance from the press.
 * OnPointerDown sets the first reference point, each OnDrag measures from it and moves it on, and
 * all three phases reuse axisArgs.
 */
#include "game/input/swerve_input.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/pointer_event_data.h"
#include "game/events/event_runner.h"

namespace Vorn::InputSystem {

using Managers::Events::EventRunner;

void SwerveInput::Initialize() {
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    if (!image)
        throw engine::NullReferenceError("the swerve pad '" + gameObject().name() + "' has no input image");
    inputArea = image;
    // From here on the value is per pixel: 2 on a screen 1000 wide becomes 0.002, so a 50 pixel
    // step sends 0.1. Vertical steps use the same factor.
    sensitivity /= float(engine::Screen::width());
}

void SwerveInput::SetInput(bool enabled) { inputArea.Checked().SetRaycastTarget(enabled); }

void SwerveInput::OnPointerDown(engine::PointerEventData& eventData) {
    lastPosition = engine::Vec3(eventData.position, 0.0f);
    axisArgs.x = 0.0f;
    axisArgs.y = 0.0f;
    EventRunner::HoldStart(&axisArgs);
}

void SwerveInput::OnDrag(engine::PointerEventData& eventData) {
    axisArgs.x = sensitivity * (eventData.position.x - lastPosition.x);
    axisArgs.y = sensitivity * (eventData.position.y - lastPosition.y);
    EventRunner::Stationary(&axisArgs);
    // Moved only after the differences are taken; any earlier and each step would be zero.
    lastPosition = engine::Vec3(eventData.position, 0.0f);
}

void SwerveInput::OnPointerUp(engine::PointerEventData&) {
    axisArgs.x = 0.0f;
    axisArgs.y = 0.0f;
    EventRunner::HoldFinish(&axisArgs);
}

}  // namespace Vorn::InputSystem
