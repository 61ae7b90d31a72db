/*
 * Sets how much of the path is drawn, at once or through a tween that calls SetProgress, so the
 * clip range and the camera anchor stay in step.
 */
#include "game/levels/progress_controller.h"

#include "engine/sched/tweens.h"

namespace Vellox::Menu {

void ProgressController::SetProgress(float progress) {
    _currentProgress = progress;
    progressPath.Checked().SetClipRange(0.0, progress);
    if (engine::SplinePositioner* anchor = cameraPositioner.Get()) anchor->SetPercent(progress);
}

void ProgressController::SetProgressTransition(float end, std::function<void()> onComplete) {
    // Two running tweens would both write the progress, so the old one goes first.
    _progressTween.Kill();
    _progressTween = engine::Tweens::To([this] { return _currentProgress; }, [this](float p) { SetProgress(p); }, end,
                                        progressionDuration)
                         .SetEase(progressionEase)
                         .SetTarget(*this);
    if (onComplete) _progressTween.OnComplete(std::move(onComplete));
}

}  // namespace Vellox::Menu
