#pragma once
// MenuCamera: brings the map camera's target to the current station.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "game/core/initializable.h"

namespace Vellox::Menu {

class MenuCamera : public engine::Behaviour, public IInitializable {
public:
    engine::Ref<engine::Transform> cameraTarget;
    float moveCameraTime = 0.6f;
    engine::Ease moveCameraEase = engine::Ease::InOutSine;

    void Initialize() override { FocusCurrentLevel(); }
    void FocusCurrentLevel();

private:
    engine::Tween _locationTween;
};

}  // namespace Vellox::Menu
