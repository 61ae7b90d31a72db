#pragma once
// SwerveInput: a swerve pad on a screen-covering input area. Every drag sample goes out on the bus as the
// movement since the previous sample, scaled so that a drag across the whole screen width gives the
// designer's sensitivity.
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "game/events/vector3_args.h"
#include "game/input/input_control.h"

namespace Vorn::InputSystem {

class SwerveInput : public InputControl,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
public:
    float sensitivity = 1.0f;
    engine::Vec3 lastPosition{0.0f};
    // One record for every raise; listeners copy what they keep.
    Managers::Events::Vector3Args axisArgs;
    engine::Ref<engine::Image> inputArea;

    // Divides the sensitivity by the screen width each time it runs: call it once. Needs an Image on
    // the control's own object (NullReferenceError otherwise).
    void Initialize() override;
    void SetInput(bool enabled) override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace Vorn::InputSystem
