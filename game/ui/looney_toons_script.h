#pragma once
// LooneyToonsScript: an iris transition. Closing shrinks the shape's width to 0 and then raises the
// level exchange; opening widens it back. Both run on unscaled time, so they work while paused. The
// shape draws the iris through an IrisGraphic: black around a hole as wide as the shape.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/tween.h"
#include "engine/ui/rect_transform.h"

class LooneyToonsScript : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> looneyToonsTransition;

    void CloseTheCircle(float appearTime, bool finishGame);
    void OpenTheCircle(float disappearTime);

    float TransitionWidth() const { return _ltTransitionWidth; }

protected:
    void Awake() override;

private:
    void AnimateWidth(float endWidth, float duration);

    float _ltTransitionWidth = 0.0f;
    engine::Tween _currentTransitionTween;
};
