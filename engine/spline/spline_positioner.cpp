/*
 * Places a Transform at a percent of a spline and remembers which spline, in which version, it
 * last used. The setters place at once or clear placed_, and LateUpdate places again when that
 * flag is clear or the remembered spline or version no longer matches.
 */
#include "engine/spline/spline_positioner.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

bool CanEvaluate(const SplineComputer& spline) {
    return static_cast<int>(spline.points().size()) >= (spline.isClosed() ? 3 : 2);
}

}  // namespace

void SplinePositioner::SetSpline(SplineComputer* spline) {
    spline_ = spline;
    placed_ = false;
    // A spline with too few points is left for LateUpdate, which places once there are enough.
    if (spline && CanEvaluate(*spline)) Place();
}

Transform& SplinePositioner::target() const {
    // The id tells a target that was never set from one that was set and then destroyed; only the
    // first falls back to this object's own Transform.
    if (target_.Id().IsNone()) return transform();
    return target_.Checked();
}

void SplinePositioner::SetTarget(Transform* target) {
    target_ = target;
    placed_ = false;
}

void SplinePositioner::SetApplyRotation(bool apply) {
    applyRotation_ = apply;
    placed_ = false;
}

void SplinePositioner::SetPercent(double percent) {
    if (!std::isfinite(percent)) {
        throw ArgumentError(
            fmt::format("SplinePositioner on '{}': percent {} is not finite", gameObject().name(), percent));
    }
    percent_ = percent;
    Place();
}

void SplinePositioner::Place() {
    const SplineComputer* spline = spline_.Get();
    if (!spline) {
        throw NullReferenceError(fmt::format("SplinePositioner on '{}' has no spline", gameObject().name()));
    }
    const SplineSample sample = spline->Evaluate(percent_);
    Transform& placed = target();
    if (applyRotation_) {
        placed.SetPositionAndRotation(sample.position, sample.rotation());
    } else {
        placed.SetPosition(sample.position);
    }
    // Recorded last, so a throw above leaves the earlier record as it was.
    placed_ = true;
    placedSpline_ = spline_.Id();
    placedVersion_ = spline->version();
}

void SplinePositioner::LateUpdate() {
    const SplineComputer* spline = spline_.Get();
    if (!spline || !CanEvaluate(*spline)) return;
    if (placed_ && placedSpline_ == spline_.Id() && placedVersion_ == spline->version()) return;
    Place();
}

}  // namespace engine
