/*
 * Keeps one number inside a range, shows it through the anchors of a fill and a handle, and turns
 * pointer positions back into that number. Value changes go through Set, which clamps, compares,
 * stores, redraws and then tells listeners. Setters that alter the range or the look call
 * UpdateVisuals themselves, because Set stops early when the number stays the same.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::Clamped(float value) const {
    // NaN would differ from the stored value on every call and pass the comparison in Set, so
    // non-finite input becomes the minimum.
    if (!std::isfinite(value)) value = minValue_;
    float v = Mathf::Clamp(value, minValue_, maxValue_);
    if (wholeNumbers_) v = Mathf::RoundHalfEven(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float next = Clamped(value);
    if (next == value_) return;
    // Stored before listeners run, so value() already agrees with the argument they receive.
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    // Needed even when Set returns early: 5 in 0..10 shows at 0.5, but with the minimum at -10 the
    // same 5 shows at 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int i = axis();
    const float shown = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == ImageType::Filled) {
            // A filled image keeps the full 0..1 anchors and shows the value by its fill amount,
            // which gets the fraction without reversal.
            image->SetFillAmount(normalizedValue());
        } else if (reversed()) {
            // Right to left at 0.3, shown is 0.7, so the fill spans 0.7..1 and the handle sits at
            // 0.7.
            min[i] = shown;
        } else {
            max[i] = shown;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        min[i] = max[i] = shown;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The track is the parent of the handle (or of the fill): that is the span the value maps onto.
    RectTransform* part = handleRect_ ? handleRect_.Get() : fillRect_.Get();
    RectTransform* track = part ? part->parentRect() : nullptr;
    if (!track) return;
    const Rect r = track->rect();
    const int i = axis();
    // The length along the axis is the divisor below.
    if (r.size()[i] <= 0.0f) return;
    Vec2 local;
    if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
    // With the track's rect starting at -100 and 200 long, a local 50 gives 150 / 200 = 0.75, or
    // 0.25 when reversed.
    const float t = Mathf::Clamp01((local[i] - r.min()[i]) / r.size()[i]);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base class gets each press first, even from buttons the slider ignores.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsActiveAndInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
