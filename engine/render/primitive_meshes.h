#pragma once
// Meshes of simple solids centred on the origin, built once per set of arguments and shared: content
// builds cars, canisters and props from them.
#include <memory>

#include "engine/core/math/types.h"
#include "engine/render/mesh.h"

namespace engine {

// Throw ArgumentError for sizes that are negative or not finite and for too few segments or rings.
std::shared_ptr<const Mesh> BoxMesh(Vec3 size);
// Axis along Y, from -height/2 to +height/2, capped; segments >= 3.
std::shared_ptr<const Mesh> CylinderMesh(float radius, float height, int segments = 16);
// rings >= 2 (latitude bands), segments >= 3.
std::shared_ptr<const Mesh> SphereMesh(float radius, int rings = 8, int segments = 16);
// Axis along Y; height is the whole length including both caps (at least 2 x radius); rings per
// hemisphere >= 1, segments >= 3. A height below 2 x radius is taken as 2 x radius (a sphere).
std::shared_ptr<const Mesh> CapsuleMesh(float radius, float height, int rings = 4, int segments = 16);

}  // namespace engine
