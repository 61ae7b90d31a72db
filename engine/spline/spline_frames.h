#pragma once
// SplineUpBuilder: the up directions of a spline's samples. The base is a rotation-minimising frame
// carried along the samples by double reflection: it turns only as much as the tangent makes it, so it
// stays continuous over hills, through hairpins and around corkscrews and never flips. Where control
// points give a normal the frame is rolled about the tangent to match it there, and the roll is blended
// linearly between those points; a closed spline also spreads the frame's mismatch after one lap over
// the lap, so that it closes.
#include <vector>

#include "engine/core/math/types.h"

namespace engine {

struct SplineUpKey {
    int sample = 0;     // index of the sample where the control point lies
    Vec3 normal{0.0f};  // wanted up there; a zero vector gives no constraint
};

class SplineUpBuilder {
public:
    // positions and unit tangents per sample; keys ordered by sample. A closed spline repeats its first
    // sample as its last. `ups` is resized to the sample count. Keeps its scratch space between calls.
    void Compute(const std::vector<Vec3>& positions, const std::vector<Vec3>& tangents, bool closed,
                 const std::vector<SplineUpKey>& keys, std::vector<Vec3>& ups);

private:
    struct Roll {
        double sample;
        double angle;  // radians about the tangent
    };
    std::vector<glm::dvec3> frame_;
    std::vector<Roll> rolls_;
};

}  // namespace engine
