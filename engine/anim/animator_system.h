#pragma once
// Advances every active Animator once per frame, after LateUpdate: parameters and triggers set this
// frame by any component, in any order, show in this frame's pose, and the camera brain and the
// renderer see the animated transforms.
#include <vector>

#include "engine/core/application.h"

namespace engine {

class Animator;

class AnimatorSystem final : public ApplicationSystem {
public:
    AnimatorSystem();

    // The animators that are active and enabled, in the order they became so.
    const std::vector<Animator*>& animators() const { return animators_; }

    // Engine internals: an animator joins on OnEnable and leaves on OnDisable.
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    void Advance();

    std::vector<Animator*> animators_;
};

}  // namespace engine
