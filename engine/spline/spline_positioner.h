#pragma once
// SplinePositioner: holds a Transform at a percent of a spline, with the sample's position and (unless
// switched off) its rotation. It follows when the percent or the spline changes (checked in
// LateUpdate, so a spline moved during the frame is followed before the cameras look).
//
// It only sets the Transform. Nothing else happens on the way: the target is teleported, not moved
// through the space between, so for the physics a kinematic body placed like this passes no trigger
// it jumps across (only where it ends up counts, at the next step).
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_computer.h"

namespace engine {

class SplinePositioner : public Behaviour {
public:
    Ref<SplineComputer> spline() const { return spline_; }
    // Setting the spline places the target at once when the spline can be evaluated.
    void SetSpline(SplineComputer* spline);

    // The Transform that is placed: this object's own unless another one was set. A set target that
    // has been destroyed reads as none and placing throws NullReferenceError. The target must not be the
    // spline's object or above it, or every placement would move the spline it is placed on.
    Transform& target() const;
    void SetTarget(Transform* target);

    double percent() const { return percent_; }
    // Stores the percent and places the target at once (clamped or wrapped as the spline evaluates
    // it). NullReferenceError without a spline; ArgumentError when not finite.
    void SetPercent(double percent);

    bool applyRotation() const { return applyRotation_; }
    void SetApplyRotation(bool apply);

    // Places the target now.
    void Place();

protected:
    void LateUpdate() override;

private:
    Ref<SplineComputer> spline_;
    Ref<Transform> target_;
    double percent_ = 0.0;
    bool applyRotation_ = true;
    bool placed_ = false;
    uint32_t placedVersion_ = 0;
    ObjectId placedSpline_;
};

}  // namespace engine
