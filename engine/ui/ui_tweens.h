#pragma once
// Tween shortcuts for the user interface. Each tween has the component as its target:
// Tweens::Kill(component) finds it, and it is dropped without touching anything once the component is
// destroyed.
//
//   DOFade(panelGroup, 1.0f, 0.3f).SetUpdate(true);
//   DOAnchorPos(knob, Vec2(40, 0), 0.4f).SetEase(Ease::InOutBack);
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/sched/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOFade(Graphic& graphic, float endAlpha, float duration);  // the colour's alpha
Tween DOColor(Graphic& graphic, const Color& endValue, float duration);
Tween DOFillAmount(Image& image, float endValue, float duration);
Tween DOAnchorPos(RectTransform& rect, Vec2 endValue, float duration);
Tween DOAnchorPosX(RectTransform& rect, float endValue, float duration);
Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration);
Tween DOSizeDelta(RectTransform& rect, Vec2 endValue, float duration);
Tween DOValue(Slider& slider, float endValue, float duration);

}  // namespace engine
