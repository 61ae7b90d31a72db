/*
 * Each shortcut builds a tween from a getter and a setter for one property of a component, then
 * makes that component the tween's target. The lambdas hold their own Ref rather than the
 * reference passed in, because they run long after the call has returned. The target has to be set
 * for every tween here, as the lambdas use their Ref without checking it.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/ref.h"
#include "engine/sched/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

// The getters and setters go through handles, and the target check drops the tween before either
// could run on a destroyed component.

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    return Tweens::To([ref = Ref<CanvasGroup>(group)] { return ref->alpha(); },
                      [ref = Ref<CanvasGroup>(group)](float a) { ref->SetAlpha(a); }, endAlpha, duration)
        .SetTarget(group);
}

// Shares the alpha with DOColor on the same graphic, so the two should not run together.
Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    return Tweens::To([ref = Ref<Graphic>(graphic)] { return ref->alpha(); },
                      [ref = Ref<Graphic>(graphic)](float a) { ref->SetAlpha(a); }, endAlpha, duration)
        .SetTarget(graphic);
}

// Writes the whole colour, alpha included: to change only the tint, pass an end value with the
// graphic's present alpha.
Tween DOColor(Graphic& graphic, const Color& endValue, float duration) {
    return Tweens::To([ref = Ref<Graphic>(graphic)] { return ref->color(); },
                      [ref = Ref<Graphic>(graphic)](const Color& c) { ref->SetColor(c); }, endValue, duration)
        .SetTarget(graphic);
}

Tween DOFillAmount(Image& image, float endValue, float duration) {
    return Tweens::To([ref = Ref<Image>(image)] { return ref->fillAmount(); },
                      [ref = Ref<Image>(image)](float v) { ref->SetFillAmount(v); }, endValue, duration)
        .SetTarget(image);
}

Tween DOAnchorPos(RectTransform& rect, Vec2 endValue, float duration) {
    return Tweens::To([ref = Ref<RectTransform>(rect)] { return ref->anchoredPosition(); },
                      [ref = Ref<RectTransform>(rect)](const Vec2& p) { ref->SetAnchoredPosition(p); },
                      endValue, duration)
        .SetTarget(rect);
}

// The setter reads y afresh at each step instead of keeping the starting value. An x tween and a y
// tween can therefore run on one rectangle at once, each leaving the other's axis as it finds it.
// DOAnchorPos writes both axes and would overwrite either.
Tween DOAnchorPosX(RectTransform& rect, float endValue, float duration) {
    return Tweens::To([ref = Ref<RectTransform>(rect)] { return ref->anchoredPosition().x; },
                      [ref = Ref<RectTransform>(rect)](float x) {
                          ref->SetAnchoredPosition(Vec2(x, ref->anchoredPosition().y));
                      },
                      endValue, duration)
        .SetTarget(rect);
}

Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration) {
    return Tweens::To([ref = Ref<RectTransform>(rect)] { return ref->anchoredPosition().y; },
                      [ref = Ref<RectTransform>(rect)](float y) {
                          ref->SetAnchoredPosition(Vec2(ref->anchoredPosition().x, y));
                      },
                      endValue, duration)
        .SetTarget(rect);
}

Tween DOSizeDelta(RectTransform& rect, Vec2 endValue, float duration) {
    return Tweens::To([ref = Ref<RectTransform>(rect)] { return ref->sizeDelta(); },
                      [ref = Ref<RectTransform>(rect)](const Vec2& s) { ref->SetSizeDelta(s); }, endValue,
                      duration)
        .SetTarget(rect);
}

// Each step goes through SetValue, the slider's ordinary setter, so the tween gets the same
// handling as a value set by code.
Tween DOValue(Slider& slider, float endValue, float duration) {
    return Tweens::To([ref = Ref<Slider>(slider)] { return ref->value(); },
                      [ref = Ref<Slider>(slider)](float v) { ref->SetValue(v); }, endValue, duration)
        .SetTarget(slider);
}

}  // namespace engine
