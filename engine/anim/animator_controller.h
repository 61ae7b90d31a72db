#pragma once
// An animator controller: parameters, states (a clip or a 1D blend tree of clips) and the transitions
// between them. Built by content code and shared by every Animator that plays it.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

struct BlendTree1D {
    std::string parameter{};                                     // a float parameter
    std::vector<std::pair<float, AnimationClipRef>> children{};  // (threshold, clip), ascending thresholds
};

struct AnimatorState {
    std::string name{};
    AnimationClipRef clip{};
    std::optional<BlendTree1D> blend{};  // used instead of clip when set
    float speed = 1;
};

struct AnimatorTransition {
    std::string from{};  // "" = from any state (then a trigger is needed)
    std::string to{};
    std::string trigger{};  // "" = when a non-looping state reaches its end (exit time)
    float duration = 0.1f;  // crossfade seconds
};

struct AnimatorController {
    std::vector<std::string> floatParameters{};
    std::vector<std::string> triggerParameters{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
    std::string defaultState{};  // "" = the first state
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
