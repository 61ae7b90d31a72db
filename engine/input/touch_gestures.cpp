/*
 * Rebuilds the list of fingers from Input once per onApplied signal. Refresh drops the fingers
 * that ended last frame, carries the others over, then passes each touch, or the mouse, to Follow,
 * which finds or makes its entry through Track. fingers_ and seen_ run in parallel, so an
 * insertion or erasure in one must be made in the other. FingerFilter copies a selection out of
 * the list, and the delta functions average such a selection.
 */
#include "engine/input/touch_gestures.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {

Vec2 Finger::scaledDelta() const { return screenDelta() * TouchGestures::ScalingFactor(); }

TouchGestures& TouchGestures::Current() { return Application::Checked().System<TouchGestures>(); }

TouchGestures::TouchGestures() {
    fingers_.reserve(kMaxFingers);
    seen_.reserve(kMaxFingers);
    // Without an application there is no signal to connect to, and the list changes only when
    // Refresh is called by hand.
    if (Application::Current()) {
        input_ = &InputSystem::Current();
        connection_ = input_->onApplied.Connect([this] { Refresh(); });
    }
}

TouchGestures::~TouchGestures() {
    // The handler captured this object, so it must be gone from the signal before the object is.
    if (input_) input_->onApplied.Disconnect(connection_);
}

float TouchGestures::ScalingFactor() {
    const float dpi = Screen::dpi();
    // At 400 dpi the factor is 0.5, so a 100 pixel drag counts as 50. An unknown density, reported
    // as 0, leaves deltas unscaled.
    return dpi > 0.0f ? kReferenceDpi / dpi : 1.0f;
}

Finger& TouchGestures::Track(int index, Vec2 position, bool beganNow) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        // An ended entry is not revived: the same id reported again gets a new entry with its own
        // start position.
        if (fingers_[i].index == index && !fingers_[i].ended) {
            seen_[i] = true;
            return fingers_[i];
        }
    }
    if (fingers_.size() == kMaxFingers) {
        // More fingers than the platform reports: the oldest gives way rather than allocating.
        fingers_.erase(fingers_.begin());
        seen_.erase(seen_.begin());
    }
    Finger finger;
    finger.index = index;
    finger.startScreenPosition = position;
    // Last and current position start out equal, which makes the first frame's delta zero.
    finger.lastScreenPosition = position;
    finger.screenPosition = position;
    finger.began = beganNow;
    // Asked once, at the start; a finger that later slides onto or off the interface keeps this
    // answer.
    finger.startedOverGui = overGui_ && overGui_(position);
    fingers_.push_back(finger);
    seen_.push_back(true);
    return fingers_.back();
}

void TouchGestures::Follow(int index, Vec2 position, bool began, bool ended) {
    Finger& finger = Track(index, position, began);
    finger.screenPosition = position;
    finger.ended = ended;
}

void TouchGestures::Refresh() {
    // Fingers lifted last frame leave; the others start the frame where they were.
    for (size_t i = fingers_.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to be visited valid after an erasure.
        if (fingers_[i].ended) {
            fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
            seen_.erase(seen_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        // Has to happen before Follow overwrites screenPosition, or the delta would be lost.
        fingers_[i].lastScreenPosition = fingers_[i].screenPosition;
        fingers_[i].began = false;
        seen_[i] = false;
    }

    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch touch = Input::GetTouch(i);
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        Follow(touch.fingerId, touch.position, touch.phase == TouchPhase::Began, ended);
    }
    // The release frame counts too, so that the mouse finger is reported once more with ended set.
    if (touches == 0 && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        Follow(Finger::kMouseIndex, Input::mousePosition(), Input::GetMouseButtonDown(0),
               !Input::GetMouseButton(0));
    }

    // A finger the input no longer reports (the mouse once a touch came, an input reset) ends here.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (!seen_[i]) fingers_[i].ended = true;
    }
}

Vec2 TouchGestures::GetScreenDelta(std::span<const Finger> fingers) {
    if (fingers.empty()) return Vec2(0.0f);
    Vec2 sum(0.0f);
    for (const Finger& finger : fingers) sum += finger.screenDelta();
    // Two fingers moving 10 and 20 pixels right give 15; equal and opposite movements cancel out.
    return sum / static_cast<float>(fingers.size());
}

Vec2 TouchGestures::GetScaledDelta(std::span<const Finger> fingers) {
    return GetScreenDelta(fingers) * ScalingFactor();
}

void FingerFilter::GetFingers(std::vector<Finger>& out) const { GetFingers(TouchGestures::Current(), out); }

void FingerFilter::GetFingers(const TouchGestures& gestures, std::vector<Finger>& out) const {
    out.clear();
    for (const Finger& finger : gestures.fingers()) {
        if (ignoreStartedOverGui && finger.startedOverGui) continue;
        if (ignoreUpFingers && finger.ended) continue;
        out.push_back(finger);
    }
    // Counted after the filters above: with 2 required, three remaining fingers select none rather
    // than the first two.
    if (requiredFingerCount > 0 && static_cast<int>(out.size()) != requiredFingerCount) out.clear();
}

}  // namespace engine
