/*
 * Builds transform tweens from a getter and a setter for one property, handed to Tweens::To, Punch
 * or Jump together with the caller's numbers. Each lambda holds its own Ref, since it runs long
 * after the call has returned. SetTarget then ties the tween to the transform. The Euler and
 * single-number variants convert their argument and forward to another function here.
 */
#include "engine/sched/transform_tweens.h"

#include "engine/core/math/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/sched/tweens.h"

namespace engine {

// The tween's target check keeps the getters and setters from running once the transform is gone.

Tween DOMove(Transform& transform, const Vec3& endValue, float duration) {
    // Later calling SetTarget on the returned tween replaces the transform as its target, and with
    // it the check described above; SetLink writes a separate field and leaves the target alone.
    return Tweens::To([ref = Ref<Transform>(transform)] { return ref->position(); },
                      [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetPosition(v); }, endValue,
                      duration)
        .SetTarget(transform);
}

// Getter and setter must stay in the same space as endValue. Under an unrotated, unscaled parent
// at x = 10, an end value of x = 2 here finishes at world x = 12, while DOMove finishes at world x
// = 2.
Tween DOLocalMove(Transform& transform, const Vec3& endValue, float duration) {
    return Tweens::To([ref = Ref<Transform>(transform)] { return ref->localPosition(); },
                      [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetLocalPosition(v); },
                      endValue, duration)
        .SetTarget(transform);
}

Tween DOScale(Transform& transform, const Vec3& endValue, float duration) {
    return Tweens::To([ref = Ref<Transform>(transform)] { return ref->localScale(); },
                      [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetLocalScale(v); }, endValue,
                      duration)
        .SetTarget(transform);
}

Tween DOScale(Transform& transform, float endValue, float duration) {
    return DOScale(transform, Vec3(endValue), duration);
}

Tween DORotateQuaternion(Transform& transform, const Quat& endValue, float duration) {
    return Tweens::To([ref = Ref<Transform>(transform)] { return ref->rotation(); },
                      [ref = Ref<Transform>(transform)](const Quat& q) { ref->SetRotation(q); }, endValue,
                      duration)
        .SetTarget(transform);
}

Tween DOLocalRotateQuaternion(Transform& transform, const Quat& endValue, float duration) {
    return Tweens::To([ref = Ref<Transform>(transform)] { return ref->localRotation(); },
                      [ref = Ref<Transform>(transform)](const Quat& q) { ref->SetLocalRotation(q); },
                      endValue, duration)
        .SetTarget(transform);
}

// The angles become a quaternion before the tween is made, and that holds an orientation, not a
// number of turns: 370 degrees about one axis gives the same end as 10.
Tween DORotate(Transform& transform, const Vec3& eulerDegrees, float duration) {
    return DORotateQuaternion(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween DOLocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration) {
    return DOLocalRotateQuaternion(transform, Quaternion::Euler(eulerDegrees), duration);
}

// Takes an offset, not an end value: punch is how far the scale is pushed from where it was, so a
// zero vector gives no visible motion.
Tween DOPunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Tweens::Punch([ref = Ref<Transform>(transform)] { return ref->localScale(); },
                         [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetLocalScale(v); }, punch,
                         duration, vibrato, elasticity)
        .SetTarget(transform);
}

Tween DOPunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato,
                      float elasticity) {
    return Tweens::Punch([ref = Ref<Transform>(transform)] { return ref->localPosition(); },
                         [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetLocalPosition(v); },
                         punch, duration, vibrato, elasticity)
        .SetTarget(transform);
}

// Works on the world position, so endValue is a world point even for a transform with a parent.
Tween DOJump(Transform& transform, const Vec3& endValue, float jumpPower, int numJumps, float duration) {
    return Tweens::Jump([ref = Ref<Transform>(transform)] { return ref->position(); },
                        [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetPosition(v); }, endValue,
                        jumpPower, numJumps, duration)
        .SetTarget(transform);
}

// Reads and writes relative to the parent, so the jump moves along with a parent that moves
// meanwhile.
Tween DOLocalJump(Transform& transform, const Vec3& endValue, float jumpPower, int numJumps, float duration) {
    return Tweens::Jump([ref = Ref<Transform>(transform)] { return ref->localPosition(); },
                        [ref = Ref<Transform>(transform)](const Vec3& v) { ref->SetLocalPosition(v); },
                        endValue, jumpPower, numJumps, duration)
        .SetTarget(transform);
}

}  // namespace engine
