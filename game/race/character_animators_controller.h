#pragma once
// CharacterAnimatorsController: the rider's two animation controllers: the rider itself, and its parent
// that carries the boost and ride poses.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class CharacterAnimatorsController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::Animator> parentAnimator;

    // "RiderBlend" on the rider, then on its parent.
    void SetBlendValue(float value);
    void CharacterAnimatorSettrigger(const std::string& trigger);
    void ParentAnimatorSettrigger(const std::string& trigger);
};
