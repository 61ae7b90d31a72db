#pragma once
// The drawn parts of a track that are generated from its spline: the asphalt's texture, the barriers
// along the bed's edges and the ground the whole level stands on.
#include <memory>

#include "engine/core/math/color.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/spline/spline_computer.h"

namespace game::content::scenery {

// Road texture coordinates along the track: one repeat of the asphalt per this many units (a centre
// dash and its gap).
constexpr float kAsphaltRepeat = 9.0f;

// Mid-dark grain with white edge lines and one centre dash a third of a repeat long; u runs across
// the road.
engine::TextureRef AsphaltTexture();

// Low blocks along both edges of the bed, `halfWidth` from the centre line, each on a darker footing:
// red and white in turns where the track bends fast, light grey on the straights. Left out wherever
// another stretch of the track comes nearer than the wall would stand (the colliders do the same).
// Draw-only: the colliders are built from walls of their own.
std::shared_ptr<const engine::Mesh> BarrierMesh(const engine::SplineComputer& track, float halfWidth);

// Whether the track turns fast at this sample (its heading changes by more than a degree every ten
// units around it).
bool IsCurve(const engine::SplineComputer& track, int sample);

}  // namespace game::content::scenery
