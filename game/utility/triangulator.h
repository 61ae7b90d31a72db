#pragma once
// A designer's tool for flat filled shapes: a list of 2D corners (PointGizmoHandler) and a component
// (PolygonTester) that fills the polygon they outline with a mesh on its own object, triangulated by ear
// clipping. Nothing else in the game calls them; a designer runs DoTriangulate.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace Vorn::Utility::Triangulator {

// The triangles of a simple polygon given by its corners in order (either winding), as corner indices,
// three per triangle, each clockwise in the plane (x right, y up) as meshes face the camera. Fewer than
// three corners give none; a polygon that is not simple gives the triangles found before it stops.
std::vector<int32_t> Triangulate(const std::vector<engine::Vec2>& points);

class PointGizmoHandler : public engine::Behaviour {
public:
    std::vector<engine::Vec2> vertices;
    engine::MaterialRef textureMaterial;

    void SetMaterial(engine::MaterialRef material) { textureMaterial = std::move(material); }
    engine::MaterialRef GetMaterial() const { return textureMaterial; }
    std::vector<engine::Vec2> GetPoints() const { return vertices; }
};

class PolygonTester : public engine::Behaviour {
public:
    engine::Ref<PointGizmoHandler> handler;
    std::vector<engine::Vec2> vertices2D;
    engine::MaterialRef meshMaterial;

    // Fills the handler's polygon with a flat mesh at z = 0 on this object, drawn with its material.
    void DoTriangulate();
};

}  // namespace Vorn::Utility::Triangulator
