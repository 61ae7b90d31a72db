#pragma once
// The ground a level stands on, as drawn: a coarse grid that follows the track's height near it and
// settles to the level's lowest ground away from it, coloured in large soft patches of a lighter and a
// darker shade of the level's ground colour. It reaches far enough past the track that the fog hides its
// edge. Only a picture: the ground's collider is the flat box under the lowest stretch.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/render/mesh.h"
#include "engine/spline/spline_computer.h"

namespace game::content::scenery {

class GroundShape {
public:
    // `bedHalfWidth`: how far from the centre line the track's bed reaches.
    GroundShape(const engine::SplineComputer& track, float bedHalfWidth);

    // The drawn ground's height under a point of the XZ plane: always below every stretch of bed nearby.
    float HeightAt(float x, float z) const;
    engine::Vec3 low() const { return low_; }
    engine::Vec3 high() const { return high_; }

private:
    struct Stretch {
        engine::Vec3 position;
        engine::Vec3 right;
    };
    std::vector<Stretch> samples_;
    float halfWidth_;
    engine::Vec3 low_;
    engine::Vec3 high_;
};

// The grid, `reach` past the track's box on every side, cells of about `cell` units. Draw-only.
std::shared_ptr<const engine::Mesh> GroundMesh(const GroundShape& shape, engine::Color color, float reach,
                                               float cell, uint32_t seed);

// Large soft patches: a smooth value between -1 and 1 that changes over about `feature` units.
float Patches(float x, float z, float feature, uint32_t seed);

}  // namespace game::content::scenery
