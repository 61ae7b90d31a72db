#pragma once
// LowPoly: a builder of flat-shaded, vertex-coloured solids for scenery and props. Every face (a
// triangle, or a four-sided face as two triangles on four vertices) has its own vertices and the
// normal of its plane, so that the facets read under the sun; the colour of a face
// goes to its vertices, so that a whole prop of many colours draws with one material.
#include <cstdint>
#include <memory>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/render/mesh.h"

namespace game::content::scenery {

class LowPoly {
public:
    // A triangle turned so that its front faces away from `inside` (a point within the solid).
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color color, engine::Vec3 inside);
    // A flat four-sided face (a, b, c, d around its edge), front away from `inside`.
    void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Color color,
              engine::Vec3 inside);
    // A faceted frustum standing on `base`: `segments` sides, radius `bottom` below and `top` above (0
    // for a cone), turned by `turn` radians about Y. Capped when its radius there is above 0.
    void Frustum(engine::Vec3 base, float bottom, float top, float height, int segments, engine::Color color,
                 float turn = 0.0f);
    // A box centred on `center`, turned by `turn` radians about Y.
    void Box(engine::Vec3 center, engine::Vec3 size, engine::Color color, float turn = 0.0f);
    // A lumpy ball (a rock, a bush, a crown of leaves): a coarse sphere whose points are pushed in and
    // out by up to `roughness` of the radius, the same for the same seed; `scale` stretches it.
    void Lump(engine::Vec3 center, engine::Vec3 scale, float roughness, uint32_t seed, engine::Color color);

    // Another mesh moved by `placement`, its vertex colours times `color`.
    void Append(const engine::Mesh& mesh, const engine::Mat4& placement, engine::Color color);

    const engine::Mesh& mesh() const { return mesh_; }
    std::shared_ptr<const engine::Mesh> Build() const { return std::make_shared<const engine::Mesh>(mesh_); }
    // The mesh for the GPU alone (scenery nothing else reads): the renderer frees its arrays once it
    // has uploaded them. Moves the arrays out rather than copying them.
    std::shared_ptr<const engine::Mesh> BuildDrawOnly() && {
        mesh_.drawOnly = true;
        return std::make_shared<const engine::Mesh>(std::move(mesh_));
    }

private:
    engine::Mesh mesh_;
};

}  // namespace game::content::scenery
