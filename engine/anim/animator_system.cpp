#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/time.h"

namespace engine {

AnimatorSystem::AnimatorSystem() {
    animators_.reserve(64);
    Application::Checked().AddHook(
        FramePhase::AfterLateUpdate, [this] { Advance(); }, "AnimatorSystem");
}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimatorSystem::Advance() {
    const float dt = Time::deltaTime();
    // Posing only writes transforms; nothing is enabled or disabled while the list is walked.
    for (Animator* animator : animators_) animator->Update(dt);
}

}  // namespace engine
