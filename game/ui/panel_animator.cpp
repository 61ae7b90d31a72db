/*
 * Plays both panel states as one scale tween, and checks the arguments before it touches the
 * running tween.
 */
#include "game/ui/panel_animator.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/sched/transform_tweens.h"

void PanelAnimator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer != 0) throw engine::ArgumentError("the panel animator has only layer 0");
    const bool opening = stateName == "Open";
    if (!opening && stateName != "Close") {
        throw engine::ArgumentError("the panel animator has no state '" + std::string(stateName) + "'");
    }
    currentState_ = std::string(stateName);
    stateTween_.Kill(false);
    const float from = opening ? closedScale : 1.0f;
    const float to = opening ? 1.0f : closedScale;
    const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
    // With closedScale 0.85 and duration 0.3, opening from 0.5 starts at scale 0.925 and tweens to
    // 1 in the remaining 0.15 seconds.
    transform().SetLocalScale(engine::Vec3(from + (to - from) * t));
    stateTween_ = engine::DOScale(transform(), to, duration * (1.0f - t)).SetUpdate(true);
}
