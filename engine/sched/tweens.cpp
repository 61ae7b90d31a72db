/*
 * Wraps a getter, a setter and the shape's settings in a value object and moves it into the tween
 * runner of the current scheduler, which returns the tween. Making tweens goes through
 * Scheduler::Current(), killing them through CurrentOrNull().
 */
#include "engine/sched/tweens.h"

#include "engine/core/object.h"
#include "engine/sched/tween_shapes.h"

namespace engine::Tweens {

engine::Sequence Sequence() { return Scheduler::Current().tweens().CreateSequence(); }

Tween Punch(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 punch, float duration,
            int vibrato, float elasticity) {
    auto value = std::make_unique<detail::PunchValue>(std::move(getter), std::move(setter), punch, duration,
                                                      vibrato, elasticity);
    // The ease is set here, while Jump keeps what Create gives it; a SetEase chained by the caller
    // comes after this one.
    return Scheduler::Current().tweens().Create(std::move(value), duration).SetEase(Ease::OutQuad);
}

Tween Jump(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 endValue,
           float jumpPower, int numJumps, float duration) {
    auto value = std::make_unique<detail::JumpValue>(std::move(getter), std::move(setter), endValue,
                                                     jumpPower, numJumps);
    return Scheduler::Current().tweens().Create(std::move(value), duration);
}

int Kill(const Object& target, bool complete) {
    // With no scheduler there is nothing to kill, so the count is 0.
    Scheduler* scheduler = Scheduler::CurrentOrNull();
    return scheduler ? scheduler->tweens().KillTarget(target.Id(), complete) : 0;
}

int KillAll(bool complete) {
    Scheduler* scheduler = Scheduler::CurrentOrNull();
    return scheduler ? scheduler->tweens().KillAll(complete) : 0;
}

}  // namespace engine::Tweens
