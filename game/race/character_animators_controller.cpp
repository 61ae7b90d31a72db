/*
 * Passes blend values and triggers on to the rider's animators; the blend goes to both so that
 * their poses stay in step, while triggers address one.
 */
#include "game/race/character_animators_controller.h"

void CharacterAnimatorsController::SetBlendValue(float value) {
    characterAnimator.Checked().SetFloat("RiderBlend", value);
    parentAnimator.Checked().SetFloat("RiderBlend", value);
}

void CharacterAnimatorsController::CharacterAnimatorSettrigger(const std::string& trigger) {
    characterAnimator.Checked().SetTrigger(trigger);
}

void CharacterAnimatorsController::ParentAnimatorSettrigger(const std::string& trigger) {
    parentAnimator.Checked().SetTrigger(trigger);
}
