#pragma once
// SplineComputer: a spline through designer-set control points. The race projects positions onto it and
// reads samples along it.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"

namespace engine {

class SplineComputer : public Behaviour {
public:
    struct Point {
        Vec3 position{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};
        float size = 1.0f;
    };

    const std::vector<Point>& points() const { return points_; }
    void SetPoints(std::vector<Point> points) { points_ = std::move(points); }

private:
    std::vector<Point> points_;
};

}  // namespace engine
