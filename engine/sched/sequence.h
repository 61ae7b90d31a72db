#pragma once
// Sequence: a tween made of tweens and callbacks laid out on one timeline (Tweens::Sequence()).
//
//   Sequence seq = Tweens::Sequence();
//   seq.Append(moveIn).Join(fadeIn).AppendInterval(0.5f).AppendCallback([] { ... }).Append(moveOut);
//
// Items are added before the sequence starts, and only tweens that have not started yet and belong
// to no other sequence can be added; from then on the sequence plays them, and they cannot be
// controlled on their own. A sequence plays linearly unless it is given an ease; it loops, pauses,
// completes and is killed like any tween (its tweens go with it). Each tween reads its start value
// when the sequence reaches it. A callback runs after the tweens that end at its time and before
// those that start at it.
#include "engine/sched/tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;  // none

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween added.
    Sequence& Join(const Tween& tween);
    // At `atSeconds` from the start of the sequence.
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything so far `seconds` later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

    // The settings of Tween, chaining as a Sequence.
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetEase(Ease ease, float overshootOrAmplitude, float period = kDefaultPeriod) {
        return Chain(Tween::SetEase(ease, overshootOrAmplitude, period));
    }
    Sequence& SetEase(const AnimationCurve& curve) { return Chain(Tween::SetEase(curve)); }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(bool unscaled) { return Chain(Tween::SetUpdate(unscaled)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetLink(const Object& object) { return Chain(Tween::SetLink(object)); }
    Sequence& SetTarget(const Object& target) { return Chain(Tween::SetTarget(target)); }
    Sequence& OnStart(TweenCallback callback) { return Chain(Tween::OnStart(std::move(callback))); }
    Sequence& OnUpdate(TweenCallback callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnComplete(TweenCallback callback) { return Chain(Tween::OnComplete(std::move(callback))); }
    Sequence& OnKill(TweenCallback callback) { return Chain(Tween::OnKill(std::move(callback))); }

private:
    friend class detail::TweenRunner;
    explicit Sequence(detail::SlotId id) : Tween(id) {}
    Sequence& Chain(Tween&) { return *this; }
};

}  // namespace engine
