#pragma once
// ProgressController: a chapter's drawn path, grown up to the player's progress, and the anchor of the
// map camera at that place of the path.
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_positioner.h"

namespace Vellox::Menu {

class ProgressController : public engine::Behaviour {
public:
    engine::Ref<engine::PathGenerator> progressPath;
    engine::Ref<engine::SplinePositioner> cameraPositioner;
    float progressionDuration = 0.8f;
    engine::Ease progressionEase = engine::Ease::InOutSine;

    float Progress() const { return _currentProgress; }
    engine::PathGenerator* ProgressPath() const { return progressPath.Get(); }

    void SetProgress(float progress);
    void SetProgressTransition(float end, std::function<void()> onComplete = {});

private:
    float _currentProgress = 0.0f;
    engine::Tween _progressTween;
};

}  // namespace Vellox::Menu
