/*
 * Forwards each layout call to the tween runner, which receives the sequence's id and the item to
 * place. When Runner() gives nullptr the call does nothing, and *this is returned either way so
 * that a chain carries on.
 */
#include "engine/sched/sequence.h"

#include "engine/sched/tween_runner.h"

namespace engine {

using Placement = detail::TweenRunner::Placement;

Sequence& Sequence::Append(const Tween& tween) {
    // Append and Join pass 0.0 as the time, since the caller gives none; Insert passes its own.
    if (detail::TweenRunner* runner = Runner()) runner->Add(id_, tween.id_, Placement::Append, 0.0);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (detail::TweenRunner* runner = Runner()) runner->Add(id_, tween.id_, Placement::Join, 0.0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (detail::TweenRunner* runner = Runner()) runner->Add(id_, tween.id_, Placement::At, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::TweenRunner* runner = Runner()) runner->AddInterval(id_, seconds, Placement::Append);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::TweenRunner* runner = Runner()) runner->AddInterval(id_, seconds, Placement::Prepend);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    // The callback is moved out only when there is a runner; otherwise it is destroyed when the
    // call ends.
    if (detail::TweenRunner* runner = Runner()) {
        runner->AddCallback(id_, std::move(callback), Placement::Append, 0.0);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    if (detail::TweenRunner* runner = Runner()) {
        runner->AddCallback(id_, std::move(callback), Placement::At, atSeconds);
    }
    return *this;
}

}  // namespace engine
