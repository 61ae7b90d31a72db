#pragma once
// Tween shortcuts for transforms. Each tween has the transform as its target: Tweens::Kill(transform)
// finds it, and it is dropped without touching anything once the transform is destroyed.
#include "engine/core/math/types.h"
#include "engine/sched/tween.h"

namespace engine {

class Transform;

Tween DOMove(Transform& transform, const Vec3& endValue, float duration);
Tween DOLocalMove(Transform& transform, const Vec3& endValue, float duration);
Tween DOScale(Transform& transform, const Vec3& endValue, float duration);  // the local scale
Tween DOScale(Transform& transform, float endValue, float duration);
Tween DORotateQuaternion(Transform& transform, const Quat& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, const Quat& endValue, float duration);
// To Euler angles in degrees, the shorter way round.
Tween DORotate(Transform& transform, const Vec3& eulerDegrees, float duration);
Tween DOLocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration);
// Punches of the local scale and the local position (Tweens::Punch): they end where they started.
Tween DOPunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
// Jumps of the world position and the local position (Tweens::Jump).
Tween DOJump(Transform& transform, const Vec3& endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& transform, const Vec3& endValue, float jumpPower, int numJumps, float duration);

}  // namespace engine
